/*
 * Checks the scripted message recorder that TScopedScriptedMessages installs for its scope. The
 * prompts return queued answers in order, and once the queue is empty they return cancel or no.
 * ShowError records its lines joined by newlines, and waiting texts are not counted.
 */
#include <QtTest>

#include "shell/uMessages.h"

// The recorder answers from its queue, then with the answer that changes nothing.
class TestMessages : public QObject {
  Q_OBJECT
 private slots:
  void answersFromQueueThenSafeDefaults() {
    TScopedScriptedMessages msgs;
    msgs.QueueAnswer(mrYes);
    msgs.QueueAnswer(mrOverwrite);
    QCOMPARE(AskYesNoCancel({"a"}), int(mrYes));
    QCOMPARE(AskChangeID({"b"}), int(mrOverwrite));
    QCOMPARE(AskYesNoCancel({"c"}), int(mrCancel));
    QCOMPARE(AskChangeID({"d"}), int(mrCancelID));
    QVERIFY(!AskYesNo({"e"}));
    ShowError({"x", "y"});
    QCOMPARE(msgs.Errors(), QStringList{"x\ny"});
    SetWaitingText("ignored");
    QCOMPARE(msgs.Count(TScriptedMessages::kWaiting), 0);
  }
};

QTEST_GUILESS_MAIN(TestMessages)
#include "test_messages.moc"
