#pragma once

#include "store/FileRow.h"

// The codes of files.kind (Kind) as the index's fixed SQL texts name them,
// so that no text holds a bare number for a kind. Macros, so that each text
// stays one literal made when the program is built. `kind<` SQL_KIND_JPEG
// is a raw or a HEIC, what the lookups and the partial indexes take.
#define SQL_KIND_RAW "1"
#define SQL_KIND_JPEG "3"

static_assert(SQL_KIND_RAW[0] - '0' == static_cast<int>(tolvane::Kind::raw) && SQL_KIND_RAW[1] == '\0');
static_assert(SQL_KIND_JPEG[0] - '0' == static_cast<int>(tolvane::Kind::jpeg) && SQL_KIND_JPEG[1] == '\0');
static_assert(static_cast<int>(tolvane::Kind::raw) < static_cast<int>(tolvane::Kind::heic) &&
              static_cast<int>(tolvane::Kind::heic) < static_cast<int>(tolvane::Kind::jpeg));
