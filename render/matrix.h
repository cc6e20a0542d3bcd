// Column-major 4 x 4 matrices in double precision, built the way OpenGL's matrix calls build
// theirs (each call multiplies on the right): the board drawing's view test and the cameras' math
// without a window.
#pragma once

#include <cmath>

struct Matrix {
    double m[16];

    static Matrix identity() {
        Matrix r{};
        r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0;
        return r;
    }
    Matrix times(const Matrix& b) const {
        Matrix r{};
        for (int col = 0; col < 4; ++col) {
            for (int row = 0; row < 4; ++row) {
                double sum = 0.0;
                for (int k = 0; k < 4; ++k) sum += m[k * 4 + row] * b.m[col * 4 + k];
                r.m[col * 4 + row] = sum;
            }
        }
        return r;
    }
    void translate(double x, double y, double z) {
        Matrix t = identity();
        t.m[12] = x;
        t.m[13] = y;
        t.m[14] = z;
        *this = times(t);
    }
    void scale(double x, double y, double z) {
        for (int k = 0; k < 4; ++k) {
            m[k] *= x;
            m[4 + k] *= y;
            m[8 + k] *= z;
        }
    }
    // As gluPerspective: a vertical field of view in degrees, the width over the height, the
    // distances of the near and far planes.
    void perspective(double fieldDegrees, double aspect, double zNear, double zFar) {
        const double f = 1.0 / std::tan(fieldDegrees * 3.14159265358979323846 / 360.0);
        Matrix p{};
        p.m[0] = f / aspect;
        p.m[5] = f;
        p.m[10] = (zFar + zNear) / (zNear - zFar);
        p.m[11] = -1.0;
        p.m[14] = 2.0 * zFar * zNear / (zNear - zFar);
        *this = times(p);
    }
    // As glRotatef: degrees about the axis (x, y, z), which need not be of unit length.
    void rotate(double degrees, double x, double y, double z) {
        const double length = std::sqrt(x * x + y * y + z * z);
        if (length == 0.0) return;
        x /= length;
        y /= length;
        z /= length;
        const double a = degrees * 3.14159265358979323846 / 180.0;
        const double c = std::cos(a), s = std::sin(a), t = 1.0 - c;
        Matrix r = identity();
        r.m[0] = x * x * t + c;
        r.m[1] = y * x * t + z * s;
        r.m[2] = x * z * t - y * s;
        r.m[4] = x * y * t - z * s;
        r.m[5] = y * y * t + c;
        r.m[6] = y * z * t + x * s;
        r.m[8] = x * z * t + y * s;
        r.m[9] = y * z * t - x * s;
        r.m[10] = z * z * t + c;
        *this = times(r);
    }
};
