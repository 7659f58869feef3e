// SPDX-License-Identifier: GPL-3.0-or-later
// The RTF reader on any contents, with the plain-text reading after it when they are not
// RTF, then the layout of the whole document at the width of the task description's view:
// nothing crashes, the layout finishes, and the document keeps within the reader's bounds.
#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextDocument>
#include <cstdint>

#include "fuzz/fuzz_check.h"
#include "platform/rtf_reader.h"

namespace {

// Below this the rich-text layout never finishes.
constexpr double kLayoutLimit = 8388607;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "fuzz_rtf_reader";
  static char* argv[] = {name, nullptr};
  static QGuiApplication application(argc, argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray contents(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QTextDocument document;
  document.setTextWidth(385);
  if (platform::ReadRtf(contents, document) == platform::ReadResult::NotRtf) {
    platform::ReadPlainText(contents, document);
  }
  Check(document.documentLayout()->documentSize().height() < kLayoutLimit, "laid out too tall");
  Check(document.blockCount() <= platform::kMaxDocumentParagraphs, "too many paragraphs");
  Check(document.characterCount() <= platform::kMaxDocumentCharacters + document.blockCount(),
        "too many characters");
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    // A surrogate pair may end a paragraph one unit past its longest.
    Check(block.length() <= platform::kMaxParagraphLength + 2, "paragraph too long");
  }
  return 0;
}
