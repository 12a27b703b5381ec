#pragma once
// TCustomPanel: a box that holds other controls and shows a caption. From the outside in it
// draws its border (BorderStyle bsSingle: a sunken edge, or a plain line without Ctl3D), its
// outer bevel (BevelOuter, BevelWidth pixels), BorderWidth pixels in its own colour, its inner
// bevel (BevelInner), and fills the rest with Color; the caption is drawn in Font, centred
// vertically and placed horizontally by Alignment. Children with an Align are laid out in the
// client area (ClientRect): the inside of the border, the bevels and BorderWidth. Child
// positions are relative to the panel's outer corner.
//
// TPanel publishes it; a derived panel republishes the same properties and overrides the
// virtual setters, AdjustClientRect, SetBounds or Paint where it does more.
//
// FullRepaint and Locked are kept for the form file and have no effect.
//
// A form file always holds the ParentColor, ParentCtl3D, ParentFont and ParentShowHint flags:
// the values they follow (Color, Font ...) are written too, and reading one of those makes the
// control's own, so the flag that comes after it must say when the parent's applies after all.

#include "ui/canvas.h"
#include "ui/control.h"
#include "ui/controlproperties.h"
#include "ui/controlwidget.h"

#include "pivra/widgets_export.h"
#include <QString>
#include <QWidget>

namespace pivra {

class PIVRA_WIDGETS_EXPORT TCustomPanel : public TControlWidget<QWidget> {
    Q_OBJECT
    PIVRA_CONTROL_DEFAULTS
    Q_CLASSINFO("default:Alignment", "taCenter")
    Q_CLASSINFO("default:BevelInner", "bvNone")
    Q_CLASSINFO("default:BevelOuter", "bvRaised")
    Q_CLASSINFO("default:BevelWidth", "1")
    Q_CLASSINFO("default:BorderWidth", "0")
    Q_CLASSINFO("default:BorderStyle", "bsNone")
    Q_CLASSINFO("default:Color", "clBtnFace")
    Q_CLASSINFO("default:Ctl3D", "True")
    Q_CLASSINFO("default:FullRepaint", "True")
    Q_CLASSINFO("default:Locked", "False")
    Q_CLASSINFO("default:TabStop", "False")
    PIVRA_CONTROL_BOUNDS_PROPERTIES
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
    Q_PROPERTY(pivra::PivraControls::TAlign Align READ Align WRITE SetAlign)
    Q_PROPERTY(pivra::PivraControls::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(pivra::PivraControls::TAnchors Anchors READ Anchors WRITE SetAnchors)
    Q_PROPERTY(pivra::PivraControls::TBevelCut BevelInner READ BevelInner WRITE SetBevelInner)
    Q_PROPERTY(pivra::PivraControls::TBevelCut BevelOuter READ BevelOuter WRITE SetBevelOuter)
    Q_PROPERTY(int BevelWidth READ BevelWidth WRITE SetBevelWidth)
    Q_PROPERTY(int BorderWidth READ BorderWidth WRITE SetBorderWidth)
    Q_PROPERTY(pivra::PivraControls::TBorderStyle BorderStyle READ BorderStyle WRITE SetBorderStyle)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(pivra::PivraColors::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(TSizeConstraints* Constraints READ Constraints)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE SetCtl3D)
    Q_PROPERTY(int DragCursor READ DragCursor WRITE SetDragCursor)
    Q_PROPERTY(pivra::PivraControls::TDragMode DragMode READ DragMode WRITE SetDragMode)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(bool FullRepaint READ FullRepaint WRITE SetFullRepaint)
    Q_PROPERTY(TFont* Font READ Font)
    Q_PROPERTY(bool Locked READ Locked WRITE SetLocked)
    Q_PROPERTY(bool ParentColor READ ParentColor WRITE SetParentColor)
    Q_PROPERTY(bool ParentCtl3D READ ParentCtl3D WRITE SetParentCtl3D)
    Q_PROPERTY(bool ParentFont READ ParentFont WRITE SetParentFont)
    Q_PROPERTY(bool ParentShowHint READ ParentShowHint WRITE SetParentShowHint)
    Q_PROPERTY(TPopupMenu* PopupMenu READ PopupMenu WRITE SetPopupMenu)
    PIVRA_CONTROL_SHOWING_PROPERTIES

public:
    // 185 x 41, a raised outer bevel one pixel wide, no border, clBtnFace, the caption centred.
    explicit TCustomPanel(QWidget* Owner = nullptr);
    ~TCustomPanel() override;

    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);
    int BorderWidth() const { return FBorderWidth; }
    virtual void SetBorderWidth(int Value);
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    virtual void SetBorderStyle(TBorderStyle Value);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Value);
    bool FullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool Value) { FFullRepaint = Value; }
    bool Locked() const { return FLocked; }
    void SetLocked(bool Value) { FLocked = Value; }

    // The pixels the border (BorderStyle) takes on each side: 2 with Ctl3D, else 1; 0 for bsNone.
    int BorderStyleWidth() const;

    // The canvas, drawing while Paint runs.
    TCanvas* Canvas() { return &FCanvas; }

protected:
    // Draws the border, the bevels, the background and the caption.
    virtual void Paint();
    void AdjustClientRect(QRect& Rect) const override;

    void paintEvent(QPaintEvent* Event) override;

private:
    // Changes that move the client area lay the children out again and repaint.
    void ClientAreaChanged();
    void DrawFrame(QRect& Rect, TColor TopLeft, TColor BottomRight, int Width);
    void DrawBevel(QRect& Rect, TBevelCut Cut);

    TAlignment FAlignment = taCenter;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TBorderStyle FBorderStyle = bsNone;
    QString FCaption;
    bool FFullRepaint = true;
    bool FLocked = false;
    TCanvas FCanvas;
};

class PIVRA_WIDGETS_EXPORT TPanel : public TCustomPanel {
    Q_OBJECT
public:
    explicit TPanel(QWidget* Owner = nullptr) : TCustomPanel(Owner) {}
};

// Registers TPanel with the class registry, so that form files can create panels.
PIVRA_WIDGETS_EXPORT void RegisterPanelClasses();

} // namespace pivra
