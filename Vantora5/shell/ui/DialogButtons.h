#pragma once
// The buttons below most dialogs, with the control ids the translation pass and the tests find them
// by: OK (1, the default button) and Cancel (2), wired to the dialog's accept and reject, and the
// help button (3).
class CHelpButton;
class QBoxLayout;
class QDialog;
class QDialogButtonBox;

QDialogButtonBox* MakeOkCancelButtons(QDialog& dialog);
// A row at the end of `layout`: the help button on the left, OK and Cancel on the right.
CHelpButton* AddHelpOkCancelRow(QDialog& dialog, QBoxLayout& layout);
