/*
 * Asks a web server whether a newer program is published. Start sends a HEAD request and compares
 * the reply's Last-Modified date with the program's date. The answer comes back through the
 * Finished signal as Newer, NotNewer, NoDate or NoAnswer. Only one request is followed at a time:
 * a new Start drops the old reply, and a late finish from that reply is ignored because it no
 * longer matches reply_. A single-shot timer caps the whole wait, and failure_ keeps the reason
 * when there is no answer.
 */
#include "app/commands/update_check.h"

#include <QHostAddress>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace halvex {

// A coarse count with 360-day years and 30-day months, used only to order two dates; for example,
// 2024-03-05 gives 2024*360 + 3*30 + 5 = 728735.
int UpdateDayCount(QDate date) { return date.year() * 360 + date.month() * 30 + date.day(); }

bool IsNewerVersion(QDate server, QDate program) {
  return UpdateDayCount(server) > UpdateDayCount(program);
}

bool IsEmptySystemDate(QDate date) {
  return !date.isValid() || date.year() == 0 || date.month() == 0 || date.day() == 0;
}

// Plain http passes only for a host written as a loopback address: QHostAddress of a name such as
// "localhost" is null, so that name is refused.
bool IsAllowedUpdateUrl(const QUrl& url) {
  if (!url.isValid() || url.host().isEmpty()) return false;
  if (url.scheme() == QLatin1String("https")) return true;
  return url.scheme() == QLatin1String("http") && QHostAddress(url.host()).isLoopback();
}

QString LastVersionText(QDate server) {
  return QStringLiteral("Last version : %1 %2 %3").arg(server.year()).arg(server.month()).arg(server.day());
}

UpdateCheck::UpdateCheck(QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)), deadline_(new QTimer(this)) {
  deadline_->setSingleShot(true);
  connect(deadline_, &QTimer::timeout, this, &UpdateCheck::DeadlinePassed);
}

void UpdateCheck::Start(const QUrl& url, QDate programDate, int timeoutMs) {
  // The old reply is disconnected before the abort, so its finished signal cannot reach
  // ReplyFinished and report a check that has been replaced.
  if (reply_) {
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
  }
  deadline_->stop();
  programDate_ = programDate;
  failure_.clear();
  timedOut_ = false;
  timeoutMs_ = timeoutMs;
  if (!IsAllowedUpdateUrl(url)) {
    failure_ = QStringLiteral("the address is not an https address");
    // Told after the caller returns, as a network answer would be.
    QTimer::singleShot(0, this, [this] { emit Finished(Outcome::NoAnswer, QDate()); });
    return;
  }
  QNetworkRequest request(url);
  request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("LastModifiedRss"));
  // Cached copies are bypassed so the date is the server's current one, and redirects from https
  // down to http are refused.
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setTransferTimeout(timeoutMs);
  QNetworkReply* reply = network_->head(request);
  reply_ = reply;
  connect(reply, &QNetworkReply::finished, this, [this, reply] { ReplyFinished(reply); });
  deadline_->start(timeoutMs);
}

void UpdateCheck::DeadlinePassed() {
  if (!reply_) return;
  timedOut_ = true;
  reply_->abort();  // finishes the reply, which reports the time-out
}

// Every finished reply, stale or not, is scheduled for deletion before the staleness test.
void UpdateCheck::ReplyFinished(QNetworkReply* reply) {
  reply->deleteLater();
  if (reply != reply_) return;
  reply_.clear();
  deadline_->stop();
  if (timedOut_ || reply->error() == QNetworkReply::TimeoutError) {
    // The C locale keeps the decimal point; for example, 2500 ms reads "no answer within 2.5
    // seconds".
    failure_ = QStringLiteral("no answer within %1 seconds").arg(QLocale::c().toString(timeoutMs_ / 1000.0));
    emit Finished(Outcome::NoAnswer, QDate());
    return;
  }
  if (reply->error() != QNetworkReply::NoError) {
    failure_ = reply->errorString();
    emit Finished(Outcome::NoAnswer, QDate());
    return;
  }
  const QDateTime modified = reply->header(QNetworkRequest::LastModifiedHeader).toDateTime();
  // A missing or unparsable header gives an invalid date, which ends as NoDate.
  const QDate serverDate = modified.isValid() ? modified.toLocalTime().date() : QDate();
  if (IsEmptySystemDate(serverDate)) {
    emit Finished(Outcome::NoDate, QDate());
    return;
  }
  emit Finished(IsNewerVersion(serverDate, programDate_) ? Outcome::Newer : Outcome::NotNewer,
                serverDate);
}

}  // namespace halvex
