#pragma once

// An in-place editor open on something of a document (text, photo frame, shape). The document asks
// its open editors to commit before it saves or closes, and to discard before it reverts.
class mw_Editor
{
public:
    virtual ~mw_Editor() = default;
    // False when the edit cannot be taken over (the operation that asked then stops).
    virtual bool commitEditing() = 0;
    virtual void discardEditing() = 0;
};
