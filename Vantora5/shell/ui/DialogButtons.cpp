/*
 * Builds the standard button rows of dialogs. The widgets get the dialog as parent, so Qt deletes
 * them with it, and the returned pointers are only borrowed.
 */
#include "shell/ui/DialogButtons.h"

#include "shell/ui/HelpButton.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>

QDialogButtonBox* MakeOkCancelButtons(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(&dialog);
    auto* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName("1");
    ok->setDefault(true);
    buttons->addButton("Cancel", QDialogButtonBox::RejectRole)->setObjectName("2");
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

CHelpButton* AddHelpOkCancelRow(QDialog& dialog, QBoxLayout& layout) {
    auto* row = new QHBoxLayout;
    auto* help = new CHelpButton(&dialog);
    help->setObjectName("3");
    row->addWidget(help);
    row->addWidget(MakeOkCancelButtons(dialog));
    // The outer layout takes ownership of the row, so it is not deleted here.
    layout.addLayout(row);
    return help;
}
