// The monitor's self-update. TAtualizacaoVersao is the check run once at start-up: it asks
// the maker's service for this program's current version and, when the answer differs from
// the running version, downloads that version's archive from the update service, checks the
// new program's detached signature with the maker's public key, puts it in place of the
// running executable (the previous one kept beside it as ".old"), starts it with the single
// argument "N" and tells its caller to end. TForm_AtualizaVersao is the small window that
// shows the download, as models that a Qt view mirrors. Main thread only.
//
// On Linux the program file is rtl::ProgramFileName() (no ".exe"); the work folder is
// "temp" in the process's current directory; the new program is started detached, in a
// session of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/net/http_client.h"
#include "platform/ui/controls.h"
#include "platform/ui/view_models.h"

namespace common {
struct TClienteRest;
}

namespace monitor {

// The window "Atualização do Sistema": a status label, a progress bar and the HTTP client
// whose progress drives them. Downloads go to URL (the update service's base address).
class TForm_AtualizaVersao {
public:
  // FormCreate: URL becomes "https://" + Settings().HostAtualizacao() + "/"; the status reads
  // "Preparando atualização...".
  TForm_AtualizaVersao();
  ~TForm_AtualizaVersao();
  TForm_AtualizaVersao(const TForm_AtualizaVersao&) = delete;
  TForm_AtualizaVersao& operator=(const TForm_AtualizaVersao&) = delete;

  std::string URL;      // with a trailing '/'
  std::string nomeExe;  // the executable name that Download looks up in the product table
  // The exchanges' options: the system's (common::OpcoesHttp()) with redirects followed and
  // 15 minutes for a whole download.
  net::THttpOptions Opcoes;

  ui::TLabel lblStatus;
  // The bar's percentage; Maximo() and Posicao() are its range and position.
  ui::TProgressModel pbProgresso;
  int64_t Maximo() const { return maximo_; }
  int64_t Posicao() const { return posicao_; }
  void DefineProgresso(int64_t posicao, int64_t maximo);

  // Downloads URL + pasta + arquivo into the file destino + arquivo, which a whole 2xx answer
  // replaces. True on success; any failure (no answer, an answer outside 2xx, the file) shows
  // its message in a plain box and gives false, the file left as it was.
  bool BaixaArquivo(const std::string& destino, const std::string& pasta,
                    const std::string& arquivo);
  // BaixaArquivo(destino, "versoes/quorvantix/", versao + ".zip"): the monitor's own archive.
  bool DownloadQuorvantix(const std::string& versao, const std::string& destino);
  // The product archive of nomeExe (false when the product table has no such name), then the
  // support files of "arquivos/" while every fetch before succeeded; true when all did.
  bool Download(const std::string& versao, const std::string& destino);
  bool DownloadAtualizador(const std::string& destino);
  bool DownloadVPN(const std::string& cnpj, const std::string& destino);

  // The HTTP client's progress: the expected size, the bytes received so far, the end.
  void IdHTTPWorkBegin(int64_t total);
  void IdHTTPWork(int64_t recebidos);
  void IdHTTPWorkEnd();

  // recebidos * 100 / maximo, rounded, + "%" ("50%"); "0%" when maximo is not above 0.
  static std::string FormataPercentual(int64_t posicao, int64_t maximo);
  // bytes / 1024 / 1024 with three decimals in the Brazilian format + " KBs" ("5,000 KBs").
  static std::string FormataTamanho(int64_t bytes);

  // A status step: the label takes the text, the bar moves one position, pending window
  // messages run.
  void PassoStatus(const std::string& texto);

private:
  net::THttpClient http_;
  int64_t maximo_ = 100;
  int64_t posicao_ = 0;
};

// The pauses of the update's steps, in milliseconds, so that the window can be read.
struct TEsperasAtualizacao {
  int Abertura = 1000;     // after the window is shown
  int ApagaTemp = 1000;    // after the old unpacked program is deleted
  int Descompacta = 2000;  // after the archive is unpacked
  int Inicio = 1000;       // after "Iniciando atualização ..."
  int ApagaOld = 3000;
  int Renomeia = 3000;
  int Copia = 1000;
  int Abrindo = 3000;
};

// The check atualizaVersao2 runs. Its members are the running program's own by default; a
// test points them at a copy in a temporary folder and sets the pauses to 0.
class TAtualizacaoVersao {
public:
  TAtualizacaoVersao();
  ~TAtualizacaoVersao();
  TAtualizacaoVersao(const TAtualizacaoVersao&) = delete;
  TAtualizacaoVersao& operator=(const TAtualizacaoVersao&) = delete;

  std::string PastaAtual;       // the process's current directory at creation
  std::string ArquivoPrograma;  // rtl::ProgramFileName()
  std::string VersaoAtual;      // common::VersaoExe()
  TEsperasAtualizacao Esperas;
  // Starts the new program; common::IniciaProgramaDestacado by default. Raises when it
  // cannot be started.
  std::function<void(const std::string& programa, const std::vector<std::string>& argumentos)>
      IniciaPrograma;
  // Called with the update window once it exists and with nullptr before it goes, so that
  // a desktop can show it.
  std::function<void(TForm_AtualizaVersao*)> OnJanela;

  // The work folder: PastaAtual + "temp/".
  std::string PastaTrabalho() const;
  // The program's name: its file name up to the first ".".
  std::string NomePrograma() const;

  // The whole check for the installation `cnpj`, asking the maker's service through `rest`.
  // Nothing happens for an empty cnpj, on a machine of the maker's internal networks, or
  // where a developer-tool file exists. Cad()._novaversao takes the answer (emptied when it
  // holds no digit). A version text equal to VersaoAtual ends the check; any other one,
  // older or newer, updates: texts are compared, not numbers. True once the new program was
  // started: the caller must then end the process. False in every other case (no update, a
  // failed download, a missing or invalid signature, a failed copy), with the running
  // program still in place under its name; a failure after the rename to ".old" moves the
  // previous program back.
  bool Executa(common::TClienteRest& rest, const std::string& cnpj);

private:
  void Espera(int ms) const;
  bool Instala(TForm_AtualizaVersao& janela, const std::string& versao);
};

}  // namespace monitor
