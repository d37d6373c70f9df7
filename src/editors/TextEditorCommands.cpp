#include "editors/TextEditorCommands.h"

#include <QTextDocument>

#include "editors/mw_BodyTextEditorView.h"

std::span<const TextEditorCommand> textEditorCommands()
{
    using pf::Need;
    using View = mw_BodyTextEditorView;
    static const TextEditorCommand rows[] = {
        {"undo:",
         {},
         [](View& v, const QVariant&) { v.document()->undo(); },
         [](View& v, pf::ActionState& state) { state.enabled = v.document()->isUndoAvailable(); }},
        {"redo:",
         {},
         [](View& v, const QVariant&) { v.document()->redo(); },
         [](View& v, pf::ActionState& state) { state.enabled = v.document()->isRedoAvailable(); }},
        {"selectAll:", {}, [](View& v, const QVariant&) { v.selectAllText(); }},
        {"copy:", Need::TextSelection, [](View& v, const QVariant&) { v.copySelectedText(); }},
        {"cut:", Need::TextSelection, [](View& v, const QVariant&) { v.cutSelectedText(); }},
        {"paste:", {}, [](View& v, const QVariant&) { v.pasteText(); }},
        {"delete:", Need::TextSelection, [](View& v, const QVariant&) { v.deleteSelectedText(); }},
    };
    return rows;
}

void addTextEditorCommands(mw_BodyTextEditorView& view)
{
    const mw_BodyTextEditorView* self = &view;
    pf::addCommands(view, view, textEditorCommands(), std::make_shared<const pf::CommandConditions>([self] {
                        return self->hasSelectedText() ? pf::Needs(pf::Need::TextSelection) : pf::Needs();
                    }));
}
