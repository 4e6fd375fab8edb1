/*
 * Tests message boxes by two routes and then the nesting of wait cursors. ScriptedMessageBoxes
 * answers calls from a queue of expected boxes and reports mismatches as test failures, while the
 * last message box test lets the real QMessageBox appear and presses it from a timer. Real boxes
 * are forbidden by default, so that test lifts the ban and must put it back.
 */
#include "platform/MessageBox.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "platform/Cursor.h"
#include "platform/testing/ScriptedMessageBoxes.h"

namespace {

using platform::testing::ScriptedMessageBoxes;

TEST(PlatformMessageBox, ScriptAnswersInOrder) {
  ScriptedMessageBoxes boxes;
  // An entry with a style also fixes the buttons and icon; one without, such as the third, matches
  // on text and leaves the style open.
  boxes.Expect("Closing this software. Are you sure ?", platform::kMbOkCancel, platform::kIdCancel)
      .Expect("Drive not ready.", platform::kMbRetryCancel | platform::kMbIconError, platform::kIdRetry)
      .Expect("Drive not ready.", platform::kIdCancel)
      .Expect("\x93\xFA\x96\x7B", platform::kIdYes);
  EXPECT_EQ(platform::ShowMessageBox(nullptr, "Closing this software. Are you sure ?", "Message", platform::kMbOkCancel),
            platform::kIdCancel);
  const uint32_t retry = platform::kMbRetryCancel | platform::kMbIconError;
  EXPECT_EQ(platform::ShowMessageBox(nullptr, "Drive not ready.", "Message", retry), platform::kIdRetry);
  // The same text and style as the call before gets a different answer, since each call uses up
  // one entry.
  EXPECT_EQ(platform::ShowMessageBox(nullptr, "Drive not ready.", "Message", retry), platform::kIdCancel);
  EXPECT_EQ(platform::ShowMessageBox(nullptr, "\x93\xFA\x96\x7B", "Message", platform::kMbYesNo), platform::kIdYes);
  // Fatal on purpose: the lines below index the second shown box.
  ASSERT_EQ(boxes.Shown().size(), 4u);
  EXPECT_EQ(boxes.Shown()[1].caption, "Message");
  EXPECT_EQ(boxes.Shown()[1].style, retry);
  EXPECT_EQ(boxes.Pending(), 0u);
}

// EXPECT_NONFATAL_FAILURE wants exactly one failure containing the given text. An inner EXPECT_EQ
// must therefore pass, which also pins the fallback answer, such as kIdNo for an unexpected Yes/No
// box. The script object lives inside the statement so that failures from its destructor are
// caught too.
TEST(PlatformMessageBox, ScriptCatchesWrongBoxes) {
  // Each of these is a fault in the code under test and must fail the test that meets it.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessageBoxes boxes;
        EXPECT_EQ(platform::ShowMessageBox(nullptr, "Surprise", "Message", platform::kMbYesNo), platform::kIdNo);
      },
      "unexpected message box: \"Surprise\"");
  // Just one failure is allowed, so the entry "One" must not be reported a second time as not
  // shown.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessageBoxes boxes;
        boxes.Expect("One", platform::kIdOk);
        platform::ShowMessageBox(nullptr, "Other", "Message", platform::kMbOk);
      },
      "where \"One\" was expected");
  // The text agrees here and the buttons alone differ, so the style has to be compared as well.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessageBoxes boxes;
        boxes.Expect("Sure?", platform::kMbYesNo | platform::kMbIconQuestion, platform::kIdYes);
        platform::ShowMessageBox(nullptr, "Sure?", "Message", platform::kMbOkCancel | platform::kMbIconQuestion);
      },
      "where \"Sure?\" was expected");
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessageBoxes boxes;
        boxes.Expect("Done.", platform::kIdYes);  // an OK box has no Yes
        EXPECT_EQ(platform::ShowMessageBox(nullptr, "Done.", "Message", platform::kMbOk), platform::kIdOk);
      },
      "no button for the scripted answer 6");
  // Nothing calls ShowMessageBox; the failure comes when boxes goes out of scope with an entry
  // left.
  EXPECT_NONFATAL_FAILURE(
      {
        ScriptedMessageBoxes boxes;
        boxes.Expect("Never shown", platform::kIdOk);
      },
      "expected message box not shown: \"Never shown\"");
  // Without any script, as in every test, a box fails instead of waiting for a click.
  EXPECT_NONFATAL_FAILURE(
      EXPECT_EQ(platform::ShowMessageBox(nullptr, "Lost", "Message", platform::kMbOkCancel), platform::kIdCancel),
      "unexpected message box: \"Lost\"");
}

// The real box, driven by a timer that presses a button once the box is up.
TEST(PlatformMessageBox, QtBoxShowsTheTextAndMapsTheButtons) {
  struct Case {
    uint32_t style;
    QMessageBox::StandardButton press;  // NoButton: close the box with Escape
    int32_t expected;
    QMessageBox::StandardButton defaultButton;
    QMessageBox::Icon icon;
  };
  // Rows with NoButton pin what dismissal returns: kIdOk for a lone OK, kIdCancel for OK/Cancel
  // and kIdNo for Yes/No, even where Yes is the default button.
  const Case kCases[] = {
      {platform::kMbOk, QMessageBox::Ok, platform::kIdOk, QMessageBox::Ok, QMessageBox::NoIcon},
      {platform::kMbOk | platform::kMbIconInformation, QMessageBox::NoButton, platform::kIdOk, QMessageBox::Ok,
       QMessageBox::Information},
      {platform::kMbOkCancel, QMessageBox::Ok, platform::kIdOk, QMessageBox::Ok, QMessageBox::NoIcon},
      {platform::kMbOkCancel | platform::kMbDefaultButton2, QMessageBox::NoButton, platform::kIdCancel,
       QMessageBox::Cancel, QMessageBox::NoIcon},
      {platform::kMbYesNo | platform::kMbIconQuestion, QMessageBox::Yes, platform::kIdYes, QMessageBox::Yes,
       QMessageBox::Question},
      {platform::kMbYesNo | platform::kMbIconWarning, QMessageBox::NoButton, platform::kIdNo, QMessageBox::Yes,
       QMessageBox::Warning},
      {platform::kMbRetryCancel | platform::kMbIconError, QMessageBox::Retry, platform::kIdRetry, QMessageBox::Retry,
       QMessageBox::Critical},
      {platform::kMbRetryCancel, QMessageBox::Cancel, platform::kIdCancel, QMessageBox::Retry, QMessageBox::NoIcon},
  };
  // Lifted for the whole loop and restored after it. Keep the checks in between non-fatal, because
  // an ASSERT would return with real boxes still allowed for later tests.
  platform::testing::ForbidRealMessageBoxes(false);
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.style);
    // Filled in by the timer while the box is up and checked after the call has returned.
    QString text, title;
    QMessageBox::StandardButton shownDefault = QMessageBox::NoButton;
    QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
    Qt::TextFormat format = Qt::AutoText;
    int tries = 0;
    QTimer timer;
    timer.setInterval(5);
    // Runs inside the modal box's own event loop, while ShowMessageBox is still waiting below.
    QObject::connect(&timer, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box) {
        if (++tries > 400) QApplication::exit(0);  // never leave a box hanging: give up after two seconds
        return;
      }
      // Stopped before the press, so that no further timeout acts on a box already being closed.
      timer.stop();
      text = box->text();
      title = box->windowTitle();
      format = box->textFormat();
      shownIcon = box->icon();
      // Translates the button pointer back to its enum value; with no default button, shownDefault
      // stays NoButton and the check fails.
      if (box->defaultButton()) shownDefault = box->standardButton(box->defaultButton());
      if (c.press == QMessageBox::NoButton) box->reject();
      else box->button(c.press)->click();
    });
    // Must be running before the call, which blocks until the box is answered.
    timer.start();
    const int32_t answer =
        platform::ShowMessageBox(nullptr, "<b>\x93\xFA\x96\x7B</b>\nline 2", "\x83\x81\x83\x62\x83\x5A\x81\x5B\x83\x57",
                                 c.style);
    EXPECT_EQ(answer, c.expected);
    // The message goes in as CP932 bytes and must reach Qt as the same characters, here compared
    // in UTF-8, with tags and line break intact.
    EXPECT_EQ(text.toStdString(), "<b>\xE6\x97\xA5\xE6\x9C\xAC</b>\nline 2");
    EXPECT_EQ(title.toStdString(), "\xE3\x83\xA1\xE3\x83\x83\xE3\x82\xBB\xE3\x83\xBC\xE3\x82\xB8");  // メッセージ
    EXPECT_EQ(format, Qt::PlainText);  // markup in a message is shown, not obeyed
    EXPECT_EQ(shownDefault, c.defaultButton);
    EXPECT_EQ(shownIcon, c.icon);
  }
  platform::testing::ForbidRealMessageBoxes(true);
}

TEST(PlatformCursor, WaitCursorsNest) {
  EXPECT_EQ(platform::WaitCursor::Depth(), 0);
  {
    platform::WaitCursor outer;
    {
      platform::WaitCursor inner;
      EXPECT_EQ(platform::WaitCursor::Depth(), 2);
    }
    // The inner cursor is gone by now, but the outer one must still hold the override. The null
    // check is fatal because the next line dereferences the pointer.
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
  }
  EXPECT_EQ(platform::WaitCursor::Depth(), 0);
  // Qt stacks override cursors, so null shows that every one set has also been restored.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
