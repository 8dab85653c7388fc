#include "platform/linux/Animations.h"

#include <gio/gio.h>

namespace tolvane::Animations {

bool off() {
  constexpr char schemaId[] = "org.gnome.desktop.interface";
  constexpr char key[] = "enable-animations";
  // g_settings_new aborts the process for a schema that is not installed, so
  // look the schema and its key up first.
  GSettingsSchemaSource* source = g_settings_schema_source_get_default();
  if (!source) return false;
  GSettingsSchema* schema = g_settings_schema_source_lookup(source, schemaId, TRUE);
  if (!schema) return false;
  const bool known = g_settings_schema_has_key(schema, key);
  g_settings_schema_unref(schema);
  if (!known) return false;
  GSettings* settings = g_settings_new(schemaId);
  const bool on = g_settings_get_boolean(settings, key);
  g_object_unref(settings);
  return !on;
}

}  // namespace tolvane::Animations
