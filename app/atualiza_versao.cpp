#include "app/atualiza_versao.h"

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include "app/ws_liberacao_kz.h"
#include "common/dados.h"
#include "common/rede.h"
#include "common/settings.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/ui/user_interface.h"

namespace monitor {

namespace {

// The maker's products by executable name and their folder under "versoes/". The Linux
// executable of this program has its own name.
struct TProduto {
  const char* Executavel;
  const char* Pasta;
};
constexpr TProduto kProdutos[] = {
    {"Quorvantix", "quorvantix"},
    {"quorvantix-monitor", "quorvantix"},
};

// Fetched after a product archive, in this order, each only while all before it succeeded.
constexpr const char* kArquivosSuporte[] = {"SuporteVNC.zip", "dump.zip",    "dll.zip",
                                            "Schemas.zip",    "ArqINI.zip",  "SchemasServico.zip",
                                            "Carregando.gif", "toques.zip", "7za.zip"};

// A program archive over a slow office link takes minutes: the system's 30 s for a whole
// exchange would fail every update there. The connect time-out stays, so a server that is
// down still fails at once; one that stalls ends the start-up's wait after this.
constexpr int kTempoMaximoDownload = 15 * 60 * 1000;

bool TemDigito(const std::string& texto) {
  for (const char c : texto)
    if (c >= '0' && c <= '9') return true;
  return false;
}

// The version names a file of the work folder and a path of the update service: only
// letters, digits, ".", "-" and "_", not starting with ".", so that no answer of the service
// can point outside either.
bool VersaoSegura(const std::string& versao) {
  if (versao.empty() || versao.size() > 64 || versao[0] == '.') return false;
  for (const char c : versao) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                    c == '.' || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

void MensagemSimples(const std::string& texto) {
  ui::TDialogRequest r;
  r.Type = ui::mtCustom;
  r.Caption = "Quorvantix";
  r.Text = texto;
  ui::Ui().ShowDialog(r);
}

}  // namespace

// --- TForm_AtualizaVersao ----------------------------------------------------------------

TForm_AtualizaVersao::TForm_AtualizaVersao()
    : URL("https://" + common::Settings().HostAtualizacao() + "/"), Opcoes(common::OpcoesHttp()) {
  Opcoes.FollowRedirects = true;
  Opcoes.TotalTimeoutMs = kTempoMaximoDownload;
  lblStatus.SetCaption("Preparando atualização...");
}

TForm_AtualizaVersao::~TForm_AtualizaVersao() = default;

void TForm_AtualizaVersao::DefineProgresso(int64_t posicao, int64_t maximo) {
  maximo_ = maximo;
  posicao_ = posicao;
  pbProgresso.SetPercent(maximo > 0 ? static_cast<int>(posicao * 100 / maximo) : 0);
}

bool TForm_AtualizaVersao::BaixaArquivo(const std::string& destino, const std::string& pasta,
                                        const std::string& arquivo) {
  net::THttpOptions opcoes = Opcoes;
  bool comecou = false;
  opcoes.OnProgress = [this, &comecou](int64_t recebidos, int64_t total) {
    if (!comecou) {
      comecou = true;
      IdHTTPWorkBegin(total);
    }
    IdHTTPWork(recebidos);
  };
  try {
    const net::THttpResponse r = http_.Download(URL + pasta + arquivo, destino + arquivo, opcoes);
    IdHTTPWorkEnd();
    if (r.Status < 200 || r.Status > 299) throw rtl::Exception(r.StatusLine);
    return true;
  } catch (const rtl::Exception& e) {
    IdHTTPWorkEnd();
    // The service's host is a setting that no message shows.
    std::string texto = e.Message;
    const std::string hostServico = common::Settings().HostAtualizacao();
    if (!hostServico.empty()) texto = rtl::StringReplace(texto, hostServico, "***", rtl::rfReplaceAll);
    MensagemSimples(texto);
    return false;
  }
}

bool TForm_AtualizaVersao::DownloadQuorvantix(const std::string& versao, const std::string& destino) {
  return BaixaArquivo(destino, "versoes/quorvantix/", versao + ".zip");
}

bool TForm_AtualizaVersao::Download(const std::string& versao, const std::string& destino) {
  const TProduto* produto = nullptr;
  for (const TProduto& p : kProdutos)
    if (nomeExe == p.Executavel) produto = &p;
  if (!produto) return false;
  bool ok = BaixaArquivo(destino, std::string("versoes/") + produto->Pasta + "/", versao + ".zip");
  for (const char* arquivo : kArquivosSuporte) ok = ok && BaixaArquivo(destino, "arquivos/", arquivo);
  const std::string pastaPrograma = rtl::ProgramPath();
  if (!rtl::FileExists(pastaPrograma + "cef.pak"))
    ok = ok && BaixaArquivo(destino, "arquivos/", "chromium.zip");
  if (!rtl::FileExists(pastaPrograma + "cef02062022.txt"))
    ok = ok && BaixaArquivo(destino, "arquivos/", "chromium.zip");
  return ok;
}

bool TForm_AtualizaVersao::DownloadAtualizador(const std::string& destino) {
  return BaixaArquivo(destino, "arquivos/", "AtualizaVersao.zip");
}

bool TForm_AtualizaVersao::DownloadVPN(const std::string& cnpj, const std::string& destino) {
  return BaixaArquivo(destino, "arquivos/VPN/", cnpj + ".zip");
}

void TForm_AtualizaVersao::IdHTTPWorkBegin(int64_t total) { DefineProgresso(0, total); }

void TForm_AtualizaVersao::IdHTTPWork(int64_t recebidos) {
  const int antes = pbProgresso.Percent();
  DefineProgresso(recebidos, maximo_);
  lblStatus.SetCaption("Download em ... " + FormataPercentual(recebidos, maximo_) + " (" +
                       FormataTamanho(recebidos) + ")");
  if (pbProgresso.Percent() != antes) ui::Ui().ProcessMessages();
}

void TForm_AtualizaVersao::IdHTTPWorkEnd() {
  DefineProgresso(0, maximo_);
  lblStatus.SetCaption("Download Finalizado...");
}

std::string TForm_AtualizaVersao::FormataPercentual(int64_t posicao, int64_t maximo) {
  if (maximo <= 0) return "0%";
  return rtl::FormatFloat("0%", static_cast<long double>(posicao) * 100 / maximo,
                          rtl::TFormatSettings::Brazil());
}

std::string TForm_AtualizaVersao::FormataTamanho(int64_t bytes) {
  return rtl::FormatFloat("0.000 KBs", static_cast<long double>(bytes) / 1024 / 1024,
                          rtl::TFormatSettings::Brazil());
}

void TForm_AtualizaVersao::PassoStatus(const std::string& texto) {
  lblStatus.SetCaption(texto);
  DefineProgresso(posicao_ + 1, maximo_);
  ui::Ui().ProcessMessages();
}

// --- TAtualizacaoVersao ------------------------------------------------------------------

TAtualizacaoVersao::TAtualizacaoVersao()
    : ArquivoPrograma(rtl::ProgramFileName()),
      VersaoAtual(common::VersaoExe()),
      IniciaPrograma(common::IniciaProgramaDestacado) {
  std::error_code erro;
  const std::filesystem::path atual = std::filesystem::current_path(erro);
  PastaAtual = erro ? std::string() : rtl::IncludeTrailingPathDelimiter(atual.string());
}

TAtualizacaoVersao::~TAtualizacaoVersao() = default;

std::string TAtualizacaoVersao::PastaTrabalho() const { return PastaAtual + "temp/"; }

std::string TAtualizacaoVersao::NomePrograma() const {
  const std::string nome = rtl::ExtractFileName(ArquivoPrograma);
  return nome.substr(0, nome.find('.'));
}

void TAtualizacaoVersao::Espera(int ms) const {
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool TAtualizacaoVersao::Executa(common::TClienteRest& rest, const std::string& cnpj) {
  if (cnpj.empty()) return false;
  const std::string ip = common::IPLocal();
  for (const std::string& prefixo : common::Settings().RedesInternas())
    if (ip.find(prefixo) != std::string::npos) return false;
  for (const std::string& arquivo : common::Settings().ArquivosDesenvolvedor())
    if (rtl::FileExists(arquivo)) return false;

  rtl::ForceDirectories(PastaTrabalho());
  bool ehVersao = false;
  const std::string versao = consultaVersao(rest, cnpj, NomePrograma(), ehVersao);
  common::TCad& cad = common::Cad();
  cad._novaversao = versao;
  if (!ehVersao) return false;
  if (!TemDigito(versao)) {
    cad._novaversao.clear();
    return false;
  }
  if (versao == VersaoAtual || !VersaoSegura(versao)) return false;

  TForm_AtualizaVersao janela;
  janela.nomeExe = NomePrograma();
  if (OnJanela) OnJanela(&janela);
  bool iniciou = false;
  try {
    iniciou = Instala(janela, versao);
  } catch (...) {
    if (OnJanela) OnJanela(nullptr);
    throw;
  }
  if (OnJanela) OnJanela(nullptr);
  return iniciou;
}

bool TAtualizacaoVersao::Instala(TForm_AtualizaVersao& janela, const std::string& versao) {
  const std::string pasta = PastaTrabalho();
  const std::string arquivoZip = pasta + versao + ".zip";
  const std::string novo = pasta + rtl::ExtractFileName(ArquivoPrograma);
  const std::string assinatura = novo + ".sig";
  const std::string anterior = ArquivoPrograma + ".old";
  auto apagaBaixados = [&] {
    rtl::DeleteFile(arquivoZip);
    rtl::DeleteFile(novo);
    rtl::DeleteFile(assinatura);
  };

  Espera(Esperas.Abertura);
  janela.PassoStatus("Apagando arquivos da pasta temp..");
  rtl::DeleteFile(novo);
  rtl::DeleteFile(assinatura);
  Espera(Esperas.ApagaTemp);
  ui::Ui().ProcessMessages();

  if (!janela.DownloadQuorvantix(versao, pasta)) return false;
  try {
    common::DescompactaZip(arquivoZip, pasta);
  } catch (const rtl::Exception&) {
    apagaBaixados();
    return false;
  }
  Espera(Esperas.Descompacta);
  janela.DefineProgresso(0, 5);
  janela.lblStatus.SetCaption("Iniciando atualização ...");
  ui::Ui().ProcessMessages();
  Espera(Esperas.Inicio);

  try {
    common::VerificaAssinaturaArquivo(novo, assinatura,
                                      common::Settings().ChavePublicaFabricante());
  } catch (const rtl::Exception&) {
    apagaBaixados();
    return false;
  }

  janela.PassoStatus("Apagando arquivos .old do destino...");
  rtl::DeleteFile(anterior);
  Espera(Esperas.ApagaOld);

  janela.PassoStatus("Renomeando arquivo anterior do destino .old...");
  struct stat modo {};
  if (::stat(ArquivoPrograma.c_str(), &modo) != 0 || !rtl::RenameFile(ArquivoPrograma, anterior))
    return false;
  Espera(Esperas.Renomeia);

  janela.PassoStatus("Copiando arquivo para o destino ...");
  // The unpacked file carries no execute bits: the new program takes the previous one's.
  if (!rtl::CopyFile(novo, ArquivoPrograma, false) ||
      ::chmod(ArquivoPrograma.c_str(), modo.st_mode & 07777) != 0) {
    rtl::DeleteFile(ArquivoPrograma);
    rtl::RenameFile(anterior, ArquivoPrograma);
    return false;
  }
  Espera(Esperas.Copia);

  janela.PassoStatus("Abrindo Atualizador ...");
  rtl::DeleteFile(arquivoZip);
  Espera(Esperas.Abrindo);

  try {
    IniciaPrograma(ArquivoPrograma, {"N"});
  } catch (const rtl::Exception&) {
    // The new program is in place for the next start; this one goes on meanwhile.
    return false;
  }
  return true;
}

}  // namespace monitor
