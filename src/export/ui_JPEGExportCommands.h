#pragma once

#include <QStringList>

class mw_Document;

// The document's JPEG commands: mail every panel as a picture, and save the panels as JPEG files
// through the options dialog. Main thread only.
namespace ui_JPEGExportCommands {

// Every panel at the default settings, each in its own proportions, handed to the mail service; a
// mail that goes is a usage event. When the mail does not go, the person is told and offered to save
// the pictures in a folder.
bool mailPanels(mw_Document& document);
// Asks for a folder and copies the pictures into it under their own names (a name already there
// gets a number); answers the files written. Failures are told to the person.
QStringList offerToSavePictures(mw_Document& document, const QStringList& pictures);
// The target file (in the Pictures folder first), then the options dialog over the default settings
// in the current panel's proportions; OK writes the file or, for all panels, one file per panel.
void savePanels(mw_Document& document);

} // namespace ui_JPEGExportCommands
