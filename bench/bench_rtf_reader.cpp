// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF reader on documents of growing size: typical Cyrillic paragraphs, many short
// formatting runs, and hostile nesting (rejected, then read as plain text). Each should
// scale linearly with the size of the input (reported as the big-O fit).
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QTextDocument>

#include "platform/rtf_reader.h"

namespace {

QByteArray Paragraphs(int count) {
  QByteArray rtf = R"({\rtf1\ansi\ansicpg1251\deff0{\fonttbl{\f0\fcharset204 Tahoma;}}\f0\fs20 )";
  for (int i = 0; i < count; ++i) {
    rtf += R"(\pard\qj\fi300\sa120 \'cf\'ee\'e4\'e2\'e8\'e6\'ed\'fb\'e9 \'ea\'ee\'ed\'f3\'f1 )"
           R"(\u1082?\u1072?\u1090?\u1080?\u1090?\u1089?\u1103? {\b \'e1\'e5\'e7} )"
           R"(\'ef\'f0\'ee\'f1\'ea\'e0\'eb\'fc\'e7\'fb\'e2\'e0\'ed\'e8\'ff.\par )";
  }
  return rtf + "}";
}

QByteArray FormattingRuns(int count) {
  return "{\\rtf1" + QByteArray("{\\b\\i\\ul\\fs30\\cf1 x}").repeated(count) + "}";
}

QByteArray NestedGroups(int count) {
  return "{\\rtf1" + QByteArray(count, '{') + "x" + QByteArray(count + 1, '}');
}

void ReadDocument(benchmark::State& state, QByteArray (*make)(int)) {
  const QByteArray contents = make(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    QTextDocument document;
    if (platform::ReadRtf(contents, document) == platform::ReadResult::NotRtf) {
      platform::ReadPlainText(contents, document);
    }
    benchmark::DoNotOptimize(document.characterCount());
  }
  state.SetBytesProcessed(state.iterations() * contents.size());
  state.SetComplexityN(contents.size());
}

void BM_Paragraphs(benchmark::State& state) { ReadDocument(state, Paragraphs); }
void BM_FormattingRuns(benchmark::State& state) { ReadDocument(state, FormattingRuns); }
void BM_NestedGroups(benchmark::State& state) { ReadDocument(state, NestedGroups); }

// Sizes up to the bounds of what a document may hold (a paragraph here is about 50
// characters): beyond them, reading stops as soon as a bound is passed.
BENCHMARK(BM_Paragraphs)->RangeMultiplier(4)->Range(16, 1024)->Complexity(benchmark::oN);
BENCHMARK(BM_FormattingRuns)->RangeMultiplier(4)->Range(128, 8192)->Complexity(benchmark::oN);
BENCHMARK(BM_NestedGroups)->RangeMultiplier(4)->Range(1024, 32768)->Complexity(benchmark::oN);

}  // namespace
