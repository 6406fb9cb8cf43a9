/*
 * Keeps two stores of images: a fixed array reached by the kImg indexes, and icons whose names and
 * images share one index below iconCount. The two load methods fill them, and searching and
 * choosing only read them. The image set number picks the folders at the moment of loading, so its
 * source must be bound before the loads.
 */
#include "widgets/IconLibrary.h"

#include <cstdio>
#include <new>

#include "base/DataFiles.h"
#include "base/FolderList.h"
#include "base/Numbers.h"
#include "base/Text.h"
#include "display/Colours.h"
#include "resources/StringIds.h"
#include "widgets/PickList.h"

CIconLibrary g_iconLibrary;

namespace {

ImageSetSource g_imageSetSource = nullptr;

int32_t GetImageSet() {
    // A number outside the range is moved to the nearest limit, for example 12 to 9, so that it
    // stays one digit in the folder names.
    return g_imageSetSource != nullptr ? ClampInt(0, g_imageSetSource(), 9) : 0;
}

enum ImageFlags { kNone = 0, kTransparent = 1, kKeepAspect = 2, kFixedSize = 4 };

struct BuiltInImage {
    int32_t index;
    int32_t resource;
    int32_t flags;
};

// The index is used on the array without a check, so it must stay below kBuiltInCount. Both banner
// logos come from resource 129.
const BuiltInImage kBuiltInImages[] = {
    {kImgPlant, 518, kTransparent},
    {kImgTerminal, 517, kTransparent},
    {kImgArrowDown, 133, kKeepAspect | kTransparent},
    {kImgArrowUp, 132, kKeepAspect | kTransparent},
    {kImgArrowLeft, 137, kKeepAspect | kTransparent},
    {kImgArrowRight, 136, kKeepAspect | kTransparent},
    {kImgBannerLogoAlt, 129, kFixedSize | kTransparent},
    {kImgBannerLogo, 129, kFixedSize | kTransparent},
    {kImgReceiptLogo, 135, kNone},
    {kImgLightOn, 138, kKeepAspect | kTransparent},
    {kImgLightOff, 139, kKeepAspect | kTransparent},
    {kImgChecked, 519, kFixedSize | kTransparent},
    {kImgUnchecked, 520, kFixedSize | kTransparent},
};

// Latin-1 letters compared without case.
char16_t FoldCase(char16_t c) {
    // Capitals lie 32 below their small letters, as 0xC4 and 0xE4 do. 0xD7 is the multiplication
    // sign in the middle of the capitals and stays as it is.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return char16_t(c + 32);
    return c;
}

bool EqualNoCase(const std::u16string& a, const char16_t* b) {
    size_t i = 0;
    for (; i < a.size() && b[i] != 0; ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    // Both texts must end together, otherwise "logo" would equal "logo1".
    return i == a.size() && b[i] == 0;
}

std::u16string Widen(const char* text) {
    std::u16string out;
    // The step through unsigned char keeps 0xE4 as 0x00E4; a signed char would give 0xFFE4.
    for (const char* p = text; *p != 0; ++p)
        out.push_back(char16_t(static_cast<unsigned char>(*p)));
    return out;
}

} // namespace

void SetImageSetSource(ImageSetSource source) {
    g_imageSetSource = source;
}

void CIconLibrary::LoadBuiltInImages() {
    for (const BuiltInImage& entry : kBuiltInImages) {
        CImage& image = builtIn[entry.index];
        image.LoadFromResource(entry.resource);
        if (entry.flags & kKeepAspect)
            image.SetKeepAspect();
        if (entry.flags & kFixedSize)
            image.SetFlag();
        // The top left pixel defines the transparent colour, so this must come after the load.
        if (entry.flags & kTransparent)
            image.SetTransparentColour(image.GetPixel(0, 0));
    }
    const int32_t set = GetImageSet();
    const char* const names[3] = {"logo.bmp", "logo1.bmp", "logohi.bmp"};
    const int32_t targets[3] = {kImgLogo, kImgLogo1, kImgLogoHigh};
    for (int32_t i = 0; i < 3; ++i) {
        char path[64];
        // Set 0 uses the folder without a number; set 3 reads for example wsdata\logo3\logo1.bmp.
        if (set == 0)
            std::snprintf(path, sizeof path, "wsdata\\logo\\%s", names[i]);
        else
            std::snprintf(path, sizeof path, "wsdata\\logo%ld\\%s", long(set), names[i]);
        builtIn[targets[i]].LoadBmpFile(path, 1);
    }
}

void CIconLibrary::LoadIcons() {
    // Starting from 0 hides the old icons from searches. Their images are destroyed as the slots
    // are filled again, so pointers obtained earlier must not be used after a reload.
    iconCount = 0;
    const int32_t set = GetImageSet();
    const std::string common = WideToNarrow(g_commonFolder.c_str());
    char pattern[600];
    if (set == 0)
        std::snprintf(pattern, sizeof pattern, "%swsdata\\win\\icons\\*.bmp", common.c_str());
    else
        std::snprintf(pattern, sizeof pattern, "%swsdata\\win%ld\\icons\\*.bmp", common.c_str(),
                      long(set));
    CFolderList list(pattern, CFolderList::kFilesOnly, 0);
    const int32_t count = list.GetCount() < kMaxIcons ? list.GetCount() : kMaxIcons;
    for (int32_t i = 0; i < count; ++i) {
        char name[kIconNameLength + 1];
        // Names are cut to 24 characters, while the file is opened by its full name. Icons that
        // share these 24 characters get equal names, and FindIcon then returns the first.
        std::snprintf(name, sizeof name, "%.24s", list.GetNameWithoutExtension(i));
        char path[600];
        if (set == 0)
            std::snprintf(path, sizeof path, "wsdata\\win\\icons\\%s", list.GetName(i));
        else
            std::snprintf(path, sizeof path, "wsdata\\win%ld\\icons\\%s", long(set),
                          list.GetName(i));
        std::unique_ptr<CImage> image(new (std::nothrow) CImage);
        if (!image)
            break;
        // The first icon that does not load ends the loading: names and
        // images stay paired.
        if (image->LoadBmpFile(path, 0) == 0)
            break;
        image->SetKeepAspect();
        image->SetTransparentColour(image->GetPixel(0, 0));
        // The slot is filled before the count grows, so each counted icon has both its name and
        // its image.
        iconNames[iconCount] = Widen(name);
        icons[iconCount] = std::move(image);
        ++iconCount;
    }
}

CImage* CIconLibrary::GetSchemeLogo() {
    return GetColourScheme() == 2 ? &builtIn[kImgBannerLogoAlt] : &builtIn[kImgBannerLogo];
}

CImage* CIconLibrary::FindIcon(const char* name) {
    if (name == nullptr)
        return nullptr;
    const std::u16string wide = Widen(name);
    for (int32_t i = 0; i < iconCount; ++i) {
        if (EqualNoCase(iconNames[i], wide.c_str()))
            return icons[i].get();
    }
    return nullptr;
}

int32_t CIconLibrary::ChooseIcon(char* dst) {
    if (dst == nullptr)
        return 0;
    CPickList list(kResYourChoice, 2, 4);
    list.AddEntry(GetResTextPart(kResNone, GetUserLanguage()), 0, 0, nullptr);
    // Entries are numbered from 1 because 0 stands for no icon and -1 for leaving the list. Choice
    // 3 therefore reads iconNames[2].
    for (int32_t i = 0; i < iconCount; ++i)
        list.AddEntry(WideToNarrow(iconNames[i].c_str()), i + 1, 0, icons[i].get());
    const int32_t choice = list.Run(0);
    if (choice == -1)
        return 0;
    // Choosing no icon is an answer too: dst becomes empty and the result is 1.
    if (choice <= 0 || choice > iconCount)
        dst[0] = '\0';
    else
        std::snprintf(dst, 100, "%.99s", WideToNarrow(iconNames[choice - 1].c_str()));
    return 1;
}
