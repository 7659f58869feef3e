// SPDX-License-Identifier: GPL-3.0-or-later
#include "forms/file_control.h"

#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeySequence>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStandardPaths>
#include <QTimer>
#include <algorithm>
#include <variant>

#include "forms/menu_items.h"
#include "forms/problem_dialog.h"
#include "numtext/number_text.h"
#include "platform/locale_numbers.h"
#include "platform/message_box.h"
#include "platform/save_file.h"
#include "variant/variant.h"

namespace {

namespace variant = melovir::variant;

constexpr int kRecentCount = 5;
// A recent item's text is cut in its middle beyond this width, at 96 dpi.
constexpr int kRecentItemWidth = 420;
const char kVariantFilter[] = "Варианты (*.melovir)";

// The point list's items, in list order, and the rules they apply.
constexpr variant::PointRule kPointItems[] = {
    variant::PointRule::Contact, variant::PointRule::Center, variant::PointRule::Surface};

std::optional<int> PointItemOf(variant::PointRule rule) {
  for (int item = 0; item < static_cast<int>(std::size(kPointItems)); ++item) {
    if (kPointItems[item] == rule) return item;
  }
  return std::nullopt;
}

// A file's name as the variant floor takes it and names it in messages.
std::string PathText(const QString& path) { return QDir::toNativeSeparators(path).toStdString(); }

QString Russian(const variant::VariantError& error) {
  return QString::fromStdString(error.Message(variant::Language::Russian));
}

// The texts the fields take: each the shortest that reads back to the value stored, with
// the locale's separator.
TFileControl::TFieldTexts FieldTextsOf(const variant::WindowVariant& v) {
  return {.height = platform::ShortestText(v.ConeHeight),
          .halfAngle = platform::ShortestText(v.HalfAngleDeg),
          .slope = platform::ShortestText(v.SlopeDeg),
          .percent = platform::ShortestText(v.Percent),
          .a = platform::ShortestText(v.CoefA),
          .b = platform::ShortestText(v.CoefB),
          .n = platform::ShortestText(v.PowerN),
          .duration = platform::ShortestText(v.Duration),
          .step = platform::ShortestText(v.TimeStep),
          .pointItem = PointItemOf(v.Point)};
}

// A menu item's text for a file: its name, then its folder, cut in the middle where long.
QString RecentItemText(int number, const QString& path, const QFontMetrics& metrics) {
  const QFileInfo file(path);
  const QString text =
      QStringLiteral("%1 — %2").arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
  QString shown = metrics.elidedText(text, Qt::ElideMiddle, kRecentItemWidth);
  return QStringLiteral("&%1 %2").arg(number).arg(shown.replace(u'&', QStringLiteral("&&")));
}

// The first local .melovir file among what a drag carries, or nothing.
QString VariantIn(const QMimeData* data) {
  for (const QUrl& url : data->urls()) {
    if (url.isLocalFile() && url.toLocalFile().endsWith(u".melovir", Qt::CaseInsensitive)) {
      return url.toLocalFile();
    }
  }
  return {};
}

}  // namespace

TFileControl::TFileControl(melovir::RunHistory& history, TWindow window)
    : QObject(window.window),
      history_(history),
      window_(std::move(window)),
      recent_(QStringLiteral("RecentVariants"), kRecentCount) {
  QMenuBar* bar = window_.window->menuBar();
  Menu = forms::InsertBarMenu(bar, bar->actions().value(0), "FileMenu", "&Файл");
  OpenItem =
      forms::AddMenuItem(Menu, "OpenItem", "Открыть вариант…", QKeySequence(Qt::CTRL | Qt::Key_O));
  SaveItem = forms::AddMenuItem(Menu, "SaveItem", "Сохранить вариант…",
                                QKeySequence(Qt::CTRL | Qt::Key_S));
  Menu->addSeparator();
  for (int k = 0; k < kRecentCount; ++k) {
    QAction* item = forms::AddMenuItem(Menu, "RecentItem", "");
    item->setObjectName(QStringLiteral("RecentItem%1").arg(k + 1));
    connect(item, &QAction::triggered, this,
            [this, item] { OpenVariant(item->data().toString()); });
    RecentItems << item;
  }
  Menu->addSeparator();
  ProblemItem = forms::AddMenuItem(Menu, "ProblemItem", "Задача…");
  // A recent item's whole path, where its text is cut.
  Menu->setToolTipsVisible(true);
  connect(OpenItem, &QAction::triggered, this, &TFileControl::OpenItemClick);
  connect(SaveItem, &QAction::triggered, this, &TFileControl::SaveItemClick);
  connect(ProblemItem, &QAction::triggered, this, &TFileControl::ProblemItemClick);
  // Another window of the program may have changed the list meanwhile.
  connect(Menu, &QMenu::aboutToShow, this, &TFileControl::ShowRecentItems);
  ShowRecentItems();
  // The entry fields take dropped text of their own and the 3D view's container hands drops
  // to the view: a variant goes to the window past them.
  window_.window->setAcceptDrops(true);
  window_.window->installEventFilter(this);
  for (QWidget* child : window_.window->findChildren<QWidget*>()) {
    if (child->acceptDrops()) child->installEventFilter(this);
  }
}

// Opened once the drop is over, so that its messages do not hold up the program it came from.
bool TFileControl::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
    return QObject::eventFilter(watched, event);
  }
  auto* drop = static_cast<QDropEvent*>(event);
  const QString path = VariantIn(drop->mimeData());
  if (path.isEmpty()) return QObject::eventFilter(watched, event);
  drop->acceptProposedAction();
  if (type == QEvent::Drop) QTimer::singleShot(0, this, [this, path] { OpenVariant(path); });
  return true;
}

void TFileControl::ShowRecentItems() {
  const QStringList files = recent_.Files();
  const QFontMetrics metrics(Menu->font());
  for (int k = 0; k < RecentItems.size(); ++k) {
    QAction* item = RecentItems[k];
    item->setVisible(k < files.size());
    if (k >= files.size()) continue;
    item->setText(RecentItemText(k + 1, files[k], metrics));
    item->setData(files[k]);
    item->setStatusTip(QDir::toNativeSeparators(files[k]));
    item->setToolTip(item->statusTip());
  }
}

QString TFileControl::DialogFolder() const {
  const QStringList files = recent_.Files();
  if (!files.isEmpty() && QFileInfo(QFileInfo(files.front()).absolutePath()).isDir()) {
    return QFileInfo(files.front()).absolutePath();
  }
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

void TFileControl::OpenItemClick() {
  const QString path = QFileDialog::getOpenFileName(
      window_.window, QStringLiteral("Открыть вариант"), DialogFolder(),
      QString::fromUtf8(kVariantFilter) + QStringLiteral(";;Все файлы (*)"));
  if (!path.isEmpty()) OpenVariant(path);
}

void TFileControl::SaveItemClick() {
  QString filter = QString::fromUtf8(kVariantFilter);
  const QString suggested = lastFile_.isEmpty()
                                ? QDir(DialogFolder()).filePath(QStringLiteral("вариант.melovir"))
                                : lastFile_;
  const QString path = platform::ChooseSaveFileName(
      window_.window, QStringLiteral("Сохранить вариант"), suggested, {filter}, &filter);
  if (!path.isEmpty()) SaveVariant(path);
}

void TFileControl::ProblemItemClick() {
  // Filled at its first opening from what the window holds; later it keeps what was typed.
  if (ProblemDialog == nullptr) {
    const TShownPoint point = window_.shownPoint();
    ProblemDialog = new TProblemDialog(history_.Model(), point.item, point.percent,
                                       window_.timeProblem, window_.window);
  }
  ProblemDialog->TakeWindow(history_.Model());
  if (ProblemDialog->exec() != QDialog::Accepted) return;
  // A problem of its own, which no variant's title names.
  SetTitle({});
  QStringList notShown;
  Enter(ProblemDialog->Problem(), notShown);
  if (!notShown.isEmpty()) platform::ShowMessage(notShown.join(u'\n'), window_.window);
}

bool TFileControl::OpenVariant(const QString& path) {
  const variant::OpenResult opened = variant::OpenVariantFile(PathText(path));
  if (const auto* error = std::get_if<variant::VariantError>(&opened)) {
    platform::ShowMessage(QStringLiteral("Вариант не открыт. %1").arg(Russian(*error)),
                          window_.window);
    if (!QFileInfo::exists(path)) recent_.Remove(path);
    ShowRecentItems();
    return false;
  }
  const auto& fields = std::get<variant::WindowVariant>(opened);
  QStringList notShown;
  for (const variant::Wording& part : fields.NotShown) {
    notShown << QString::fromStdString(part.Russian);
  }
  Enter(fields, notShown);
  SetTitle(QString::fromStdString(fields.Title));
  lastFile_ = QFileInfo(path).absoluteFilePath();
  recent_.Add(path);
  ShowRecentItems();
  if (!notShown.isEmpty()) {
    platform::ShowMessage(
        QStringLiteral("Вариант «%1» открыт, но окно не показывает всего, что в нём задано:\n%2")
            .arg(QDir::toNativeSeparators(path), notShown.join(u'\n')),
        window_.window);
  }
  return true;
}

// The moment goes last, on the fields in force; a moment the run cannot reach stays at the
// start of the restarted run and is named.
void TFileControl::Enter(const variant::WindowVariant& variant, QStringList& notShown) {
  window_.type(FieldTextsOf(variant));
  if (!variant.Moment) return;
  const QString problem = window_.timeProblem(*variant.Moment);
  if (problem.isEmpty()) {
    window_.moveToTime(*variant.Moment);
  } else {
    notShown << QStringLiteral("at = %1: %2").arg(platform::ShortestText(*variant.Moment), problem);
  }
}

bool TFileControl::SaveVariant(const QString& path) {
  const TShownPoint point = window_.shownPoint();
  const melovir::MotionModel& model = history_.Model();
  // A percent field that holds no number: the point's own depth stands for it.
  long double percent = melovir::Extended{model.PointDepth} * 100 / model.ConeHeight;
  try {
    percent = platform::StrToFloat(point.percent);
  } catch (const numtext::ConversionError&) {
  }
  const std::optional<double> moment =
      history_.Finished() ? std::nullopt : std::optional<double>(history_.ShownTime());
  QString problem;
  try {
    const std::string text = variant::SaveVariantText(
        model, kPointItems[std::clamp(point.item, 0, 2)], percent, moment, title_.toStdString());
    problem = platform::SaveFileContents(path, QByteArray::fromStdString(text));
  } catch (const variant::VariantError& error) {
    problem = QString::fromStdString(error.Reason().Russian);
  }
  if (!problem.isEmpty()) {
    platform::ShowMessage(
        platform::ErrorReportText(QStringLiteral("Не удалось сохранить вариант в файл «%1»: %2")
                                      .arg(QDir::toNativeSeparators(path), problem)),
        window_.window);
    return false;
  }
  lastFile_ = QFileInfo(path).absoluteFilePath();
  recent_.Add(path);
  ShowRecentItems();
  return true;
}

void TFileControl::SetTitle(const QString& title) {
  if (title == title_) return;
  title_ = title;
  emit TitleChanged(title_);
}
