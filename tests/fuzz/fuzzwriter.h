// Writes inputs in ByteReader's encoding (fuzzreader.h); only the seed generator uses it.
#pragma once

#include <QtCore/QByteArray>
#include <QtCore/qnamespace.h>
#include <QtGui/QRgb>

#include <cstdint>

namespace VelPlotFuzz {

class ByteWriter
{
public:
    template<class E>
    ByteWriter &op(E o) { return byte(uint8_t(o)); }
    ByteWriter &byte(uint8_t b)
    {
        bytes.append(char(b));
        return *this;
    }
    ByteWriter &real(double v)
    {
        byte(0xFF);
        bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
        return *this;
    }
    ByteWriter &integer(int v)
    {
        if (v >= -32 && v <= 159)
            return byte(uint8_t(v + 64));
        byte(0xFF);
        bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
        return *this;
    }
    ByteWriter &text(const QByteArray &latin1) // at most 31 characters
    {
        byte(2).byte(uint8_t(latin1.size()));
        bytes.append(latin1);
        return *this;
    }
    ByteWriter &solidPen(QRgb rgba, double width)
    {
        byte(0).byte(1).raw(rgba).byte(Qt::SolidPattern); // brush
        return real(width).byte(Qt::SolidLine).byte(1).byte(1).byte(0).real(2.0);
    }
    // A radial gradient from magenta to cyan.
    ByteWriter &radialBrush(double cx, double cy, double radius, double fx, double fy)
    {
        byte(2).real(cx).real(cy).real(radius).real(fx).real(fy);
        byte(0).byte(0).byte(2); // logical coordinates, padded, two stops
        return byte(0).byte(1).raw(QRgb(0xffff00ff)).byte(255).byte(1).raw(QRgb(0xff00ffff));
    }
    // A pen of the brush written just before.
    ByteWriter &penOfBrush(double width)
    {
        return real(width).byte(Qt::SolidLine).byte(1).byte(1).byte(0).real(2.0);
    }
    template<class T>
    ByteWriter &raw(T v)
    {
        bytes.append(reinterpret_cast<const char *>(&v), sizeof v);
        return *this;
    }

    QByteArray bytes;
};

} // namespace VelPlotFuzz
