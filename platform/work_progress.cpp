// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/work_progress.h"

#include <QProgressDialog>
#include <algorithm>
#include <utility>

namespace platform {
namespace {

// The steps of the progress bar.
constexpr int kSteps = 1000;

}  // namespace

TWorkProgress::TWorkProgress(QWidget* parent, QString objectName, QString title, QString label)
    : parent_(parent),
      objectName_(std::move(objectName)),
      title_(std::move(title)),
      label_(std::move(label)) {
  clock_.start();
}

TWorkProgress::~TWorkProgress() = default;

bool TWorkProgress::Report(double share, const QString& label) {
  if (!dialog_) {
    if (clock_.elapsed() < kQuietMilliseconds) return true;
    dialog_ =
        std::make_unique<QProgressDialog>(label_, QStringLiteral("Отмена"), 0, kSteps, parent_);
    dialog_->setObjectName(objectName_);
    dialog_->setWindowTitle(title_);
    dialog_->setWindowModality(Qt::ApplicationModal);
    dialog_->setMinimumDuration(0);
    dialog_->setAutoReset(false);
    // Wide enough for the whole caption in the title bar.
    dialog_->setMinimumWidth(360);
  }
  if (!label.isEmpty()) dialog_->setLabelText(label);
  // A modal dialog answers the waiting events here.
  dialog_->setValue(static_cast<int>(kSteps * std::clamp(share, 0.0, 1.0)));
  return !dialog_->wasCanceled();
}

void TWorkProgress::Close() { dialog_.reset(); }

}  // namespace platform
