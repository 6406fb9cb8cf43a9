#pragma once
// The program's store of images: twenty fixed images from the bitmap
// resources and the logo files, and up to 200 icons of the common folder's
// icons folder, found by name.
#include <cstdint>
#include <memory>
#include <string>

#include "widgets/Image.h"

// Indexes of the fixed images; the others stay empty.
constexpr int32_t kImgPlant = 0;
constexpr int32_t kImgTerminal = 1;
constexpr int32_t kImgArrowDown = 2;
constexpr int32_t kImgArrowUp = 3;
constexpr int32_t kImgArrowLeft = 4;
constexpr int32_t kImgArrowRight = 5;
constexpr int32_t kImgBannerLogoAlt = 6;
constexpr int32_t kImgBannerLogo = 8;
constexpr int32_t kImgLogoHigh = 11;
constexpr int32_t kImgLogo = 12;
constexpr int32_t kImgLogo1 = 13;
constexpr int32_t kImgReceiptLogo = 14;
constexpr int32_t kImgLightOn = 16;
constexpr int32_t kImgLightOff = 17;
constexpr int32_t kImgChecked = 18;
constexpr int32_t kImgUnchecked = 19;

class CIconLibrary {
public:
    static constexpr int32_t kBuiltInCount = 20;
    static constexpr int32_t kMaxIcons = 200;
    static constexpr int32_t kIconNameLength = 24;

    CIconLibrary() = default;
    virtual ~CIconLibrary() = default;
    CIconLibrary(const CIconLibrary&) = delete;
    CIconLibrary& operator=(const CIconLibrary&) = delete;

    void LoadBuiltInImages();
    void LoadIcons();
    // The banner logo of the colour scheme.
    CImage* GetSchemeLogo();
    // The first icon whose name equals name, ignoring case; null when none.
    CImage* FindIcon(const char* name);
    // Lets the user pick an icon name (or none) into dst, which holds at
    // least 100 bytes; 0 when dst is null or the user left the list.
    int32_t ChooseIcon(char* dst);

    CImage* GetBuiltIn(int32_t index) { return &builtIn[index]; }
    int32_t GetIconCount() const { return iconCount; }
    CImage* GetIcon(int32_t i) const { return icons[i].get(); }
    const std::u16string& GetIconName(int32_t i) const { return iconNames[i]; }

private:
    CImage builtIn[kBuiltInCount];
    std::u16string iconNames[kMaxIcons];
    std::unique_ptr<CImage> icons[kMaxIcons];
    int32_t iconCount = 0;
};

extern CIconLibrary g_iconLibrary;

// The image set number 0..9 (CCommerceSetup::GetImageSetNumber) lives in a
// later folder; the application binds it. Unbound, the set is 0.
using ImageSetSource = int32_t (*)();
void SetImageSetSource(ImageSetSource source);
