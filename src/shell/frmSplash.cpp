#include "shell/frmSplash.h"

#include "shell/Settings.h"
#include "ui_frmSplash.h"

#include <QPainter>
#include <QPixmap>

namespace {

// The ward's logo: a red cross on a white disc.
QPixmap drawLogo(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 128), 3));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(2, 2, size - 4, size - 4));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 0, 0));
    const qreal arm = size * 0.2, len = size * 0.6;
    p.drawRect(QRectF((size - arm) / 2, (size - len) / 2, arm, len));
    p.drawRect(QRectF((size - len) / 2, (size - arm) / 2, len, arm));
    return pixmap;
}

} // namespace

frmSplash::frmSplash(QWidget *parent) : QDialog(parent), ui(std::make_unique<Ui::frmSplash>())
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(size());
    ui->imgLogo->setPixmap(drawLogo(ui->imgLogo->width()));
    // Designer keeps whole point sizes; the smaller letters are 15.75-point.
    for (QLabel *label : {ui->lblFamily_0, ui->lblFamily_1, ui->lblFamily_2, ui->lblFamily_3, ui->lblFamily_4,
                          ui->lblFamily_5, ui->lblForWindows}) {
        QFont font = label->font();
        font.setPointSizeF(15.75);
        label->setFont(font);
    }

    if (gClientName.trimmed().toUpper() == QLatin1String("ZAQ"))
        respellForSecondWard();

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(kShowMilliseconds);
    // A coarse timer may fire a little early; the splash stays its full second.
    Timer1.setTimerType(Qt::PreciseTimer);
    connect(&Timer1, &QTimer::timeout, this, [this] {
        Timer1.stop();
        accept();
    });
}

frmSplash::~frmSplash() = default;

void frmSplash::respellForSecondWard()
{
    ui->lblCode_0->setText(QStringLiteral("Q"));
    ui->lblCode_1->setText(QStringLiteral("o"));
    ui->lblCode_2->setText(QStringLiteral("V"));
    ui->lblCode_3->setText(QStringLiteral("A"));
    ui->lblCode_3->show();
    // The lower-case "o" is narrower than the "W" it replaces: the last two
    // letters close up by 100 twips.
    constexpr int closeUp = 7;
    ui->lblCode_2->move(ui->lblCode_2->x() - closeUp, ui->lblCode_2->y());
    ui->lblCode_3->move(ui->lblCode_3->x() - closeUp, ui->lblCode_3->y());
    ui->lblTrademark->hide();
}

void frmSplash::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!Timer1.isActive())
        Timer1.start();
}
