// The committed application icons are what draw_icon draws, size for size, and
// draw_icon fails without writing an icon when it cannot.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

const QString committed_icons = QStringLiteral(GRONAX_ICONS_DIR);

int run_draw_icon(const QStringList& arguments) {
  QProcess draw_icon;
  draw_icon.setProcessChannelMode(QProcess::ForwardedChannels);
  draw_icon.start(QStringLiteral(DRAW_ICON_PROGRAM), arguments);
  if (!draw_icon.waitForFinished(-1) || draw_icon.exitStatus() != QProcess::NormalExit) return -1;
  return draw_icon.exitCode();
}

// The icon files under `folder`, by their paths inside it.
QStringList icon_files(const QString& folder) {
  QStringList files;
  QDirIterator found(folder, QDir::Files, QDirIterator::Subdirectories);
  while (found.hasNext()) files << QDir(folder).relativeFilePath(found.next());
  files.sort();
  return files;
}

QImage pixels_of(const QString& png) {
  return QImage(png).convertToFormat(QImage::Format_ARGB32);
}

// The largest difference in any colour or alpha channel between two pictures of one size.
int largest_channel_difference(const QImage& a, const QImage& b) {
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y);
      const QRgb q = b.pixel(x, y);
      largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
    }
  }
  return largest;
}

TEST(application_icon, committed_files_are_what_draw_icon_draws) {
  scratch_folder folder;
  ASSERT_EQ(run_draw_icon({"drawn"}), 0);
  const QString drawn = QString::fromStdString((folder.path() / "drawn").string());

  const QStringList files = icon_files(drawn);
  ASSERT_FALSE(files.isEmpty());
  EXPECT_EQ(icon_files(committed_icons), files)
      << "draw the committed icons again with build/tools/draw_icon data/icons";

  // Pixels, not PNG bytes. Qt's painter blends with routines chosen for the processor,
  // which may round a channel differently by a step or two; a changed drawing differs
  // by far more.
  constexpr int rounding_allowance = 2;
  for (const QString& file : files) {
    SCOPED_TRACE(file.toStdString());
    const QImage expected = pixels_of(drawn + "/" + file);
    const QImage committed = pixels_of(committed_icons + "/" + file);
    ASSERT_FALSE(committed.isNull());
    ASSERT_EQ(committed.size(), expected.size());
    EXPECT_LE(largest_channel_difference(committed, expected), rounding_allowance)
        << "draw the committed icons again with build/tools/draw_icon data/icons";
  }
}

TEST(application_icon, comes_in_every_size_the_menus_and_windows_ask_for_each_in_its_own_folder) {
  // The hicolor theme's sizes for the Debian package; the further sizes of the Windows
  // program's icon (screens scaled by 125% to 250%) in a folder of their own, which the
  // package leaves out, since the theme has no folders for them.
  const struct {
    QString pattern;
    std::vector<int> sizes;
  } kinds[] = {
      {QStringLiteral("hicolor/%1x%1/apps/" GRONAX_APPLICATION_ID ".png"), {16, 32, 48, 64, 128, 256}},
      {QStringLiteral("windows/%1x%1/" GRONAX_APPLICATION_ID ".png"), {20, 24, 40}},
  };
  QStringList expected;
  for (const auto& kind : kinds) {
    for (const int size : kind.sizes) expected << kind.pattern.arg(size);
  }
  expected.sort();
  EXPECT_EQ(icon_files(committed_icons), expected);
  for (const QString& file : icon_files(committed_icons)) {
    SCOPED_TRACE(file.toStdString());
    const QImage icon(committed_icons + "/" + file);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), QSize(icon.width(), icon.width()));
    EXPECT_TRUE(file.contains(QStringLiteral("/%1x%1/").arg(icon.width()))) << icon.width();
  }
}

struct failing_run {
  const char* name;
  QStringList arguments;
  int exit_status;
};

void PrintTo(const failing_run& run, std::ostream* out) { *out << run.name; }

class draw_icon_failure : public testing::TestWithParam<failing_run> {};

TEST_P(draw_icon_failure, exits_with_a_failure_and_writes_no_icon) {
  scratch_folder folder;
  folder.write("not_a_folder", "");
  EXPECT_EQ(run_draw_icon(GetParam().arguments), GetParam().exit_status);
  EXPECT_EQ(icon_files(QString::fromStdString(folder.path().string())),
            QStringList{"not_a_folder"});
}

INSTANTIATE_TEST_SUITE_P(
    runs, draw_icon_failure,
    testing::Values(failing_run{"no_folder", {}, 2},
                    failing_run{"extra_argument", {"icons", "more"}, 2},
                    failing_run{"folder_inside_a_file", {"not_a_folder/icons"}, 1}),
    [](const testing::TestParamInfo<failing_run>& info) { return info.param.name; });

}  // namespace
