// Taking 2,000 answers into the item list one at a time, as the window does
// (the one row of each answer redrawn), against rebuilding the list for
// every answer. The list is shown on the
// offscreen platform and every answer is timed until it has been painted.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListView>
#include <QUuid>

#include "ui/ItemRows.h"
#include "ui/Look.h"

namespace {

using tolvane::Answer;
using tolvane::Item;
using tolvane::ItemRows;
using tolvane::Match;
using tolvane::Sureness;

constexpr int count = 2000;

// Counts its paintings, so that each answer is timed until it is on screen.
class PaintedList : public QListView {
 public:
  int paints = 0;

 protected:
  void paintEvent(QPaintEvent* event) override {
    QListView::paintEvent(event);
    ++paints;
  }
};

std::vector<Item> drop() {
  std::vector<Item> items(count);
  for (int k = 0; k < count; ++k) {
    items[k].id = QUuid::createUuid();
    items[k].path = "/home/me/Pictures/export/20240506_DSCF" + std::to_string(10000 + k) + "-41.jpg";
  }
  return items;
}

void answer(Item& item, int k) {
  Match match;
  match.name = "DSCF" + std::to_string(10000 + k) + ".RAF";
  match.sureness = static_cast<Sureness>(1 + k % 3);
  match.copies.resize(2);
  item.answer = Answer({}, {match, match});
  item.state = Item::State::done;
}

// `paintEach`: every answer is painted before the next comes, as when
// answers come slower than the screen's frames; otherwise they come in one
// burst and the list is painted once at the end.
template <typename Take>
void run(benchmark::State& state, bool paintEach, Take take) {
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<Item> items = drop();
    ItemRows rows;
    rows.rebuild(items);
    PaintedList view;
    view.setUniformItemSizes(true);
    view.setModel(&rows);
    view.resize(230, 600);
    view.show();
    QCoreApplication::processEvents();
    state.ResumeTiming();
    for (int k = 0; k < count; ++k) {
      answer(items[k], k);
      const int painted = view.paints;
      take(rows, items, k);
      while (paintEach && view.paints == painted) QCoreApplication::processEvents();
    }
    if (!paintEach) {
      const int painted = view.paints;
      while (view.paints == painted) QCoreApplication::processEvents();
    }
  }
  state.counters["answers"] = count;
}

void oneRow(ItemRows& rows, const std::vector<Item>& items, int k) { rows.update(items[k]); }
void rebuild(ItemRows& rows, const std::vector<Item>& items, int) { rows.rebuild(items); }

void OneRowPerAnswer(benchmark::State& state) { run(state, false, oneRow); }
void RebuildPerAnswer(benchmark::State& state) { run(state, false, rebuild); }
void OneRowPerAnswerPainted(benchmark::State& state) { run(state, true, oneRow); }
void RebuildPerAnswerPainted(benchmark::State& state) { run(state, true, rebuild); }
BENCHMARK(OneRowPerAnswer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RebuildPerAnswer)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(OneRowPerAnswerPainted)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RebuildPerAnswerPainted)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  tolvane::Look::apply(app);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
