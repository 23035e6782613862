#pragma once
// The check for a newer version: asks the download address for its
// Last-Modified header (a HEAD request, so nothing is downloaded) and
// compares its day with the program file's. Runs on the event loop with a
// timeout, so the window stays alive while the server answers.

#include <QDate>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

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
  enum class Outcome { Newer, NotNewer, NoAnswer };

  explicit UpdateCheck(QObject* parent = nullptr);

  // Starts the check of Url against ProgramDate; Finished follows once,
  // also when the address is refused or the server does not answer within
  // TimeoutMs. A check already running is abandoned.
  void Start(const QUrl& url, QDate programDate, int timeoutMs);
  bool Running() const { return !reply_.isNull(); }

 signals:
  // ServerDate is valid only with Newer and NotNewer.
  void Finished(halvex::UpdateCheck::Outcome outcome, QDate serverDate);

 private:
  void ReplyFinished(QNetworkReply* reply);

  QNetworkAccessManager* network_ = nullptr;
  QPointer<QNetworkReply> reply_;
  QDate programDate_;
};

}  // namespace halvex
