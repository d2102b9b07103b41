#pragma once

#include <QByteArray>

// A scripted misbehaviour of the sandbox gateway for one command (or for every command).
// The fault replaces the normal answer for the next `times` matching requests (-1: for
// every one); the request is still recorded, but the gateway's state does not change.
struct GatewayFault
{
    enum class Kind {
        Reply,       // HTTP 200 with `body` as the reply (an "ERR: ..." text, or garbage)
        Oversized,   // HTTP 200 with a body of `size` bytes
        HttpStatus,  // the given `status` with a short body
        NoAnswer,    // the request is read and never answered; the connection stays open
        HalfReply,   // a status line and headers promising more body than is sent, then close
    };

    Kind kind = Kind::Reply;
    QByteArray body;
    int status = 200;
    qint64 size = 0;
    int times = -1;

    static GatewayFault reply(const QByteArray &body, int times = -1) { return {Kind::Reply, body, 200, 0, times}; }
    static GatewayFault oversized(qint64 size, int times = -1) { return {Kind::Oversized, {}, 200, size, times}; }
    static GatewayFault httpStatus(int status, int times = -1) { return {Kind::HttpStatus, {}, status, 0, times}; }
    static GatewayFault noAnswer(int times = -1) { return {Kind::NoAnswer, {}, 200, 0, times}; }
    static GatewayFault halfReply(int times = -1) { return {Kind::HalfReply, {}, 200, 0, times}; }
};
