#pragma once
// The enumerations and sets of the controls: alignment of a control in its parent and of text in
// a control, borders and bevels, scroll bars, mouse buttons and shift states. They live in a
// Q_NAMESPACE so that published properties stream them as identifiers ("alTop", "taCenter").

#include "pivra/widgets_export.h"
#include <QFlags>
#include <QObject>

namespace pivra {

namespace PivraControls {
Q_NAMESPACE_EXPORT(PIVRA_WIDGETS_EXPORT)

// Where a control sits in its parent's client area (see AlignControls in control.h).
enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
Q_ENUM_NS(TAlign)

// Horizontal alignment of text.
enum TAlignment { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)

enum TBorderStyle { bsNone, bsSingle };
Q_ENUM_NS(TBorderStyle)

enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
Q_ENUM_NS(TBevelCut)

// Which scroll bars a control may show (each only while there is something to scroll).
enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };
Q_ENUM_NS(TScrollStyle)

enum TDragMode { dmManual, dmAutomatic };
Q_ENUM_NS(TDragMode)

enum TAnchorKind { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
Q_DECLARE_FLAGS(TAnchors, TAnchorKind)
Q_FLAG_NS(TAnchors)

enum TMouseButton { mbLeft, mbRight, mbMiddle };
Q_ENUM_NS(TMouseButton)

// The keys and buttons held down with a mouse or key event.
enum TShiftStateFlag {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64,
};
Q_DECLARE_FLAGS(TShiftState, TShiftStateFlag)
Q_FLAG_NS(TShiftState)

} // namespace PivraControls

PIVRA_WIDGETS_EXPORT Q_DECLARE_OPERATORS_FOR_FLAGS(PivraControls::TAnchors) PIVRA_WIDGETS_EXPORT
    Q_DECLARE_OPERATORS_FOR_FLAGS(PivraControls::TShiftState)

        using PivraControls::TAlign;
using PivraControls::TAlignment;
using PivraControls::TAnchorKind;
using PivraControls::TAnchors;
using PivraControls::TBevelCut;
using PivraControls::TBorderStyle;
using PivraControls::TDragMode;
using PivraControls::TMouseButton;
using PivraControls::TScrollStyle;
using PivraControls::TShiftState;
using PivraControls::TShiftStateFlag;
using enum PivraControls::TAlign;
using enum PivraControls::TAlignment;
using enum PivraControls::TAnchorKind;
using enum PivraControls::TBevelCut;
using enum PivraControls::TBorderStyle;
using enum PivraControls::TDragMode;
using enum PivraControls::TMouseButton;
using enum PivraControls::TScrollStyle;
using enum PivraControls::TShiftStateFlag;

// The platform's drag cursor number, the default DragCursor of every control.
inline constexpr int crDrag = -12;

} // namespace pivra
