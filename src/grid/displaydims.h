#pragma once
// The grid's display settings: one TDisplayDim per cube dimension and per summary, in the source's
// order (item i for dimension i, item DimensionCount + s for summary s). A dimension's item sets
// the caption, the format and look of its member labels and whether its subtotals are shown; a
// summary's item sets the format and look of the data cells while that summary is shown.
//
// The collection belongs to a grid (GetOwner). While its Updating flag is set (from its creation
// until the grid first synchronises it with an active source, and while the grid does so) item
// changes are stored and nothing else happens; otherwise a change that alters what the items mean
// (FieldName, Format, Subtotals) resynchronises the grid and one that alters only the look
// (DisplayName, Alignment, Color) lays it out again.

#include "platform/collection.h"
#include "ui/color.h"
#include "ui/controlenums.h"

#include "pivra/widgets_export.h"
#include <QString>

namespace pivra {

class TCustomPivraGrid;

// The values of one display item; also what a missing item reads as.
struct PIVRA_WIDGETS_EXPORT TDisplaySettings {
    QString DisplayName; // empty: the dimension's own name
    QString FieldName;   // the dimension or summary the item belongs to
    QString Format;      // empty: the source's own text
    TAlignment Alignment = taCenter;
    TColor Color = clNone; // clNone: the grid's colour
    bool Subtotals = true;
};

class PIVRA_WIDGETS_EXPORT TDisplayDim : public TCollectionItem {
    Q_OBJECT
    Q_CLASSINFO("default:Alignment", "taCenter")
    Q_CLASSINFO("default:Color", "clNone")
    Q_CLASSINFO("default:Subtotals", "True")
    Q_PROPERTY(QString DisplayName READ DisplayName WRITE SetDisplayName)
    Q_PROPERTY(QString FieldName READ FieldName WRITE SetFieldName)
    Q_PROPERTY(QString Format READ Format WRITE SetFormat)
    Q_PROPERTY(pivra::PivraControls::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(pivra::PivraColors::TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool Subtotals READ Subtotals WRITE SetSubtotals)

public:
    explicit TDisplayDim(TCollection* Collection);

    const TDisplaySettings& Settings() const { return FSettings; }

    QString DisplayName() const { return FSettings.DisplayName; }
    void SetDisplayName(const QString& Value);
    QString FieldName() const { return FSettings.FieldName; }
    // Kept by the grid; a value set from outside is taken only while the grid is being read from
    // its form.
    void SetFieldName(const QString& Value);
    QString Format() const { return FSettings.Format; }
    void SetFormat(const QString& Value);
    TAlignment Alignment() const { return FSettings.Alignment; }
    void SetAlignment(TAlignment Value);
    TColor Color() const { return FSettings.Color; }
    void SetColor(TColor Value);
    bool Subtotals() const { return FSettings.Subtotals; }
    void SetSubtotals(bool Value);

    // From another TDisplayDim: DisplayName, Color, Subtotals, Alignment and Format (not
    // FieldName); anything else is ignored.
    void Assign(const TPersistent* Source) override;
    QString ClassName() const override { return QStringLiteral("TDisplayDim"); }

private:
    friend class TCustomPivraGrid; // stores FieldName directly while synchronising

    enum TReaction { Relayout, Resync };
    void Changed(TReaction Reaction);

    TDisplaySettings FSettings;
};

class PIVRA_WIDGETS_EXPORT TDisplayDims : public TCollection {
    Q_OBJECT
public:
    explicit TDisplayDims(TCustomPivraGrid* Grid);

    TDisplayDim* Items(int Index) const { return static_cast<TDisplayDim*>(GetItem(Index)); }
    // The settings of item Index, or the defaults when there is no such item.
    const TDisplaySettings& SettingsAt(int Index) const;

    // Item changes are not acted on while set.
    bool Updating = true;

    TCustomPivraGrid* Grid() const { return FGrid; }
    QObject* GetOwner() const override;
    QString ClassName() const override { return QStringLiteral("TDisplayDims"); }

private:
    TCustomPivraGrid* FGrid; // the owner
};

} // namespace pivra
