// Generates the weather icons into the folder given as the only argument: one PNG per used icon
// number and size, named "<number>_<size id>" (size ids 0 16x12, 1 24x16, 2 32x24, 3 48x36,
// 4 64x48). Run once by hand; the results are kept in resources/builtin/file.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <cstdio>

namespace {

// Selects the branch in Draw. Several icon numbers share a kind and differ in strength or not at
// all.
enum class Sky { Sun, Cloud, Overcast, Rain, Thunder, Hail, Sleet, Snow, Fog, Dust, Unknown };

struct Icon {
    int number;
    Sky sky;
    // Sets the number of drops (3 to 5), fog lines (3 or 4) and dust grains (4, 8 or 12). The
    // other kinds ignore it.
    int strength;  // 1 light .. 3 heavy
};

// The number becomes the first part of the file name. Numbers without a row, such as 33 to 48, get
// no file.
constexpr Icon kIcons[] = {
    {0, Sky::Sun, 1},     {1, Sky::Cloud, 1}, {2, Sky::Overcast, 1}, {3, Sky::Rain, 1},  {4, Sky::Thunder, 1},
    {5, Sky::Hail, 2},    {6, Sky::Sleet, 1}, {7, Sky::Rain, 1},     {8, Sky::Rain, 2},  {9, Sky::Rain, 3},
    {10, Sky::Rain, 3},   {11, Sky::Rain, 3}, {12, Sky::Rain, 3},    {13, Sky::Snow, 1}, {14, Sky::Snow, 1},
    {15, Sky::Snow, 2},   {16, Sky::Snow, 3}, {17, Sky::Snow, 3},    {18, Sky::Fog, 1},  {19, Sky::Sleet, 2},
    {20, Sky::Dust, 3},   {21, Sky::Rain, 2}, {22, Sky::Rain, 3},    {23, Sky::Rain, 3}, {24, Sky::Rain, 3},
    {25, Sky::Rain, 3},   {26, Sky::Snow, 2}, {27, Sky::Snow, 3},    {28, Sky::Snow, 3}, {29, Sky::Dust, 1},
    {30, Sky::Dust, 2},   {31, Sky::Dust, 3}, {32, Sky::Fog, 2},     {49, Sky::Fog, 3},  {53, Sky::Fog, 1},
    {54, Sky::Fog, 2},    {55, Sky::Fog, 3},  {56, Sky::Fog, 3},     {57, Sky::Fog, 2},  {58, Sky::Fog, 3},
    {99, Sky::Unknown, 1}};

// The position in this array is the size id in the file name, so reordering the entries would
// change what existing names mean.
constexpr QSize kSizes[] = {{16, 12}, {24, 16}, {32, 24}, {48, 36}, {64, 48}};

// Coordinates are fractions of w and h, so one shape serves every size. The cloud reaches down to
// 0.70 of h, which leaves room for drops below.
void DrawCloud(QPainter& p, double w, double h, QColor colour) {
    QPainterPath cloud;
    cloud.addEllipse(QRectF(w * 0.10, h * 0.30, w * 0.40, h * 0.40));
    cloud.addEllipse(QRectF(w * 0.30, h * 0.12, w * 0.45, h * 0.50));
    cloud.addEllipse(QRectF(w * 0.55, h * 0.30, w * 0.35, h * 0.38));
    cloud.addRect(QRectF(w * 0.25, h * 0.45, w * 0.50, h * 0.23));
    // A painter path fills by the odd-even rule by default, which would leave holes where the
    // ellipses overlap. Simplifying merges them into one outline first.
    p.fillPath(cloud.simplified(), colour);
}

QImage Draw(const Icon& icon, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    // One pixel at the smallest height of 12 and four at 48, so strokes and dots grow with the
    // icon.
    const double unit = h / 12.0;
    // Spreads the drops evenly from 0.22 to 0.78 of the width. Strength 1 gives three, at 0.22,
    // 0.50 and 0.78. The painter's pen and brush stay changed afterwards.
    auto drops = [&](QColor colour, bool dots) {
        for (int i = 0; i < 2 + icon.strength; ++i) {
            const double x = w * (0.22 + 0.56 * i / (1.0 + icon.strength));
            if (dots) {
                p.setBrush(colour);
                p.setPen(Qt::NoPen);
                p.drawEllipse(QPointF(x, h * 0.84), unit * 0.8, unit * 0.8);
            } else {
                // At height 12 the pen would be 0.7 wide, so it is held at one pixel to stay
                // visible.
                p.setPen(QPen(colour, std::max(1.0, unit * 0.7)));
                p.drawLine(QPointF(x, h * 0.74), QPointF(x - unit, h * 0.96));
            }
        }
    };
    switch (icon.sky) {
        case Sky::Sun:
            p.setBrush(QColor(255, 200, 0));
            p.setPen(Qt::NoPen);
            // The radii both come from the height, which keeps the sun round although the icons
            // are wider than high.
            p.drawEllipse(QPointF(w / 2, h / 2), h * 0.35, h * 0.35);
            break;
        case Sky::Cloud:
            p.setBrush(QColor(255, 200, 0));
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(w * 0.35, h * 0.35), h * 0.28, h * 0.28);
            // The cloud is painted after the sun so that it covers part of it. Stretching the
            // height by 1.15 moves its lower edge to about 0.8, as nothing falls beneath it.
            DrawCloud(p, w, h * 1.15, QColor(230, 230, 230));
            break;
        case Sky::Overcast:
            DrawCloud(p, w, h * 1.15, QColor(150, 150, 160));
            break;
        case Sky::Rain:
            DrawCloud(p, w, h, QColor(170, 170, 180));
            drops(QColor(60, 140, 255), false);
            break;
        case Sky::Thunder:
        case Sky::Hail: {
            // The bolt begins at 0.60, inside the cloud, so the cloud has to be painted first.
            DrawCloud(p, w, h, QColor(140, 140, 150));
            QPolygonF bolt;
            bolt << QPointF(w * 0.52, h * 0.60) << QPointF(w * 0.40, h * 0.82) << QPointF(w * 0.50, h * 0.82)
                 << QPointF(w * 0.44, h * 1.00) << QPointF(w * 0.62, h * 0.74) << QPointF(w * 0.52, h * 0.74);
            p.setBrush(QColor(255, 230, 0));
            p.setPen(Qt::NoPen);
            p.drawPolygon(bolt);
            // Hail is the thunder picture with two stones added. They rely on the pen already
            // being off.
            if (icon.sky == Sky::Hail) {
                p.setBrush(Qt::white);
                p.drawEllipse(QPointF(w * 0.25, h * 0.85), unit, unit);
                p.drawEllipse(QPointF(w * 0.78, h * 0.85), unit, unit);
            }
            break;
        }
        case Sky::Sleet:
            DrawCloud(p, w, h, QColor(170, 170, 180));
            drops(QColor(60, 140, 255), false);
            // Dots and streaks use the same columns, so the white dots are drawn second and lie on
            // top.
            drops(Qt::white, true);
            break;
        case Sky::Snow:
            DrawCloud(p, w, h, QColor(200, 200, 210));
            drops(Qt::white, true);
            break;
        case Sky::Fog:
            // Integer division gives 3, 4 and 4 lines for strengths 1 to 3. Strengths 2 and 3
            // differ in colour alone, with blue at 140 and 110.
            for (int i = 0; i < 3 + icon.strength / 2; ++i) {
                p.setPen(QPen(QColor(180, 180, 170 - 30 * (icon.strength - 1)), std::max(1.0, unit)));
                const double y = h * (0.25 + 0.18 * i);
                p.drawLine(QPointF(w * (0.15 + 0.05 * (i % 2)), y), QPointF(w * (0.85 - 0.05 * (i % 2)), y));
            }
            break;
        case Sky::Dust:
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(200, 150, 70));
            // The remainders scatter the grains without random numbers, so a new run draws the
            // same picture. Grain 1 has 37 % 11 = 4 and 53 % 7 = 4, which puts it at 0.43 of the
            // width and 0.6 of the height. The columns repeat after 11 grains and the rows after
            // 7, so twelve grains do not coincide.
            for (int i = 0; i < 4 * icon.strength; ++i)
                p.drawEllipse(QPointF(w * (0.15 + 0.7 * ((i * 37) % 11) / 10.0),
                                      h * (0.2 + 0.6 * ((i * 53) % 7) / 6.0)),
                              unit * 0.7, unit * 0.7);
            break;
        case Sky::Unknown: {
            QFont font;
            font.setPixelSize(static_cast<int>(h * 0.9));
            font.setBold(true);
            p.setFont(font);
            p.setPen(QColor(200, 200, 200));
            p.drawText(QRectF(0, 0, w, h), Qt::AlignCenter, "?");
            break;
        }
    }
    // Ends painting before the image is returned, as the painter would otherwise still be active
    // on it.
    p.end();
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing the question mark needs fonts, and Qt requires the application object before they
    // are used.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_weather_icons <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    for (const Icon& icon : kIcons) {
        // The bound must equal the number of entries in kSizes.
        for (int id = 0; id < 5; ++id) {
            const QString path = folder + "/" + QString::number(icon.number) + "_" + QString::number(id);
            // The name has no extension to tell the format, so it is given here. The folder must
            // already exist, and the first failure ends the run with earlier files left in place.
            if (!Draw(icon, kSizes[id]).save(path, "PNG")) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}
