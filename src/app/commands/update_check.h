#pragma once
// The check for a newer version: asks the download address for its
// Last-Modified header (a HEAD request, so nothing is downloaded) and
// compares its day with the program file's. Runs on the event loop under a
// deadline, so the window stays alive while the server answers and a
// server that never answers ends the check all the same.

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

namespace halvex {

// Day numbers as year * 360 + month * 30 + day: every month counts 30
// days, so 1 February is not later than 31 January.
int UpdateDayCount(QDate date);
// True when the server's day counts more than the program file's.
bool IsNewerVersion(QDate server, QDate program);
// A date without year, month or day.
bool IsEmptySystemDate(QDate date);
// Only https addresses are asked, except on this computer's loopback
// address, where a local test server may answer over plain http.
bool IsAllowedUpdateUrl(const QUrl& url);
// "Last version : 2009 7 15".
QString LastVersionText(QDate server);

class UpdateCheck : public QObject {
  Q_OBJECT

 public:
  // NoAnswer: the server could not be reached or refused the request
  // (FailureText says why); NoDate: it answered without a usable date.
  enum class Outcome { Newer, NotNewer, NoAnswer, NoDate };

  explicit UpdateCheck(QObject* parent = nullptr);

  // Starts the check of Url against ProgramDate; Finished follows once,
  // also when the address is refused or the server does not answer within
  // TimeoutMs. A check already running is abandoned.
  void Start(const QUrl& url, QDate programDate, int timeoutMs);
  bool Running() const { return !reply_.isNull(); }
  // Why the last check ended with NoAnswer, for the user.
  QString FailureText() const { return failure_; }

 signals:
  // ServerDate is valid only with Newer and NotNewer.
  void Finished(halvex::UpdateCheck::Outcome outcome, QDate serverDate);

 private:
  void ReplyFinished(QNetworkReply* reply);
  void DeadlinePassed();

  QNetworkAccessManager* network_ = nullptr;
  // The transfer timeout of a request does not cover every wait before the
  // first byte (name lookup, a silent proxy); this bounds the whole check.
  QTimer* deadline_ = nullptr;
  QPointer<QNetworkReply> reply_;
  QDate programDate_;
  QString failure_;
  int timeoutMs_ = 0;
  bool timedOut_ = false;
};

}  // namespace halvex
