#pragma once
// The published properties and the defaults the control classes share, for their declarations:
// a class lists its properties in the order its form file holds them, and these macros stand for
// the runs that every control has alike (moc expands them as it reads the class).

// The control's bounds in its parent: the first properties of every control.
#define PIVRA_CONTROL_BOUNDS_PROPERTIES                                                            \
    Q_PROPERTY(int Left READ Left WRITE SetLeft)                                                   \
    Q_PROPERTY(int Top READ Top WRITE SetTop)                                                      \
    Q_PROPERTY(int Width READ Width WRITE SetWidth)                                                \
    Q_PROPERTY(int Height READ Height WRITE SetHeight)

// The hint, tab and visibility settings: the last properties of a windowed control.
#define PIVRA_CONTROL_SHOWING_PROPERTIES                                                           \
    Q_PROPERTY(bool ShowHint READ ShowHint WRITE SetShowHint)                                      \
    Q_PROPERTY(int TabOrder READ TabOrder WRITE SetTabOrder)                                       \
    Q_PROPERTY(bool TabStop READ TabStop WRITE SetTabStop)                                         \
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

// The defaults a windowed control shares, which its form file leaves out (control.h).
#define PIVRA_CONTROL_DEFAULTS                                                                     \
    Q_CLASSINFO("default:Align", "alNone")                                                         \
    Q_CLASSINFO("default:Anchors", "[akLeft, akTop]")                                              \
    Q_CLASSINFO("default:DragCursor", "-12")                                                       \
    Q_CLASSINFO("default:DragMode", "dmManual")                                                    \
    Q_CLASSINFO("default:Enabled", "True")                                                         \
    Q_CLASSINFO("default:ShowHint", "False")                                                       \
    Q_CLASSINFO("default:TabOrder", "-1")                                                          \
    Q_CLASSINFO("default:Visible", "True")
