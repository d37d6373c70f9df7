#pragma once

class dm_MWModelCalendar;
class dm_MWModelGreeting;
class dm_MWModelLabel;
class dm_MWModelPhotoCard;
class dm_MWModelPostcard;
class dm_MWModelSign;

// The names the document forms of each project class are listed under in the service registry
// (model/dm_NativeForm.h, model/dm_LegacyForm.h).
template <class Project> struct dm_FormNames;

#define DM_FORM_NAMES(Project)                                                                               \
    template <> struct dm_FormNames<Project>                                                                 \
    {                                                                                                        \
        static constexpr char kNative[] = "dm_NativeForm<" #Project ">";                                     \
        static constexpr char kLegacy[] = "dm_LegacyForm<" #Project ">";                                     \
    }

DM_FORM_NAMES(dm_MWModelCalendar);
DM_FORM_NAMES(dm_MWModelGreeting);
DM_FORM_NAMES(dm_MWModelLabel);
DM_FORM_NAMES(dm_MWModelPhotoCard);
DM_FORM_NAMES(dm_MWModelPostcard);
DM_FORM_NAMES(dm_MWModelSign);

#undef DM_FORM_NAMES
