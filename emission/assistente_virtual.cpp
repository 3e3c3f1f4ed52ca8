#include "emission/assistente_virtual.h"

#include <cmath>
#include <cstdio>

#include "common/consultas.h"
#include "common/rede.h"
#include "common/dados.h"
#include "common/settings.h"
#include "common/sql.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace emission {

TForm_AssistenteVirtual* Form_AssistenteVirtual = nullptr;

namespace {

// The logged-in company's CNPJ digits: its row of the open parametros dataset, else read.
std::string CnpjEmpresa() {
  const common::TCad& cad = common::Cad();
  const db::TQuery& par = cad.parametros;
  if (par.Active() && !par.IsEmpty() && par.FindField("empresa") != nullptr &&
      par.FieldByName("empresa").AsInteger() == cad._empresalogada)
    return rtl::OnlyNumber(par.FieldByName("cnpj").AsString());
  if (!cad.erp.Connected()) return "";
  try {
    return rtl::OnlyNumber(common::ExecutaSQL("select cnpj from parametros where empresa = :empresa",
                                              "C", {{"empresa", cad._empresalogada}}));
  } catch (const common::EErroSQL&) {
    // The page opens without the CNPJ rather than not at all.
    return "";
  }
}

}  // namespace

TForm_AssistenteVirtual::TForm_AssistenteVirtual() { Form_AssistenteVirtual = this; }

TForm_AssistenteVirtual::~TForm_AssistenteVirtual() {
  if (Form_AssistenteVirtual == this) Form_AssistenteVirtual = nullptr;
}

void TForm_AssistenteVirtual::Posiciona(int larguraArea, int alturaArea) {
  Width = Height = kTamanho;
  Left = larguraArea - Width - 20;
  Top = alturaArea - Height - 20;
}

void TForm_AssistenteVirtual::TelaAtivaMudou(const std::string& nomeTela) {
  if (nomeTela.empty() || nomeTela == kNomeTela) return;
  FTelaAtual = nomeTela;
}

std::string TForm_AssistenteVirtual::MontaUrlAssistente() const {
  std::string host = rtl::Trim(common::Settings().ReadString("servicos", "assistente"));
  while (!host.empty() && host.back() == '/') host.pop_back();
  if (host.empty())
    throw rtl::Exception("Endereço do assistente virtual não configurado ([servicos] assistente).");
  if (host.find("://") == std::string::npos) host = "https://" + host;
  const common::TCad& cad = common::Cad();
  return host + "/assistente?tela=" + common::CodificaURL(FTelaAtual.empty() ? "desconhecida" : FTelaAtual) +
         "&usuario=" + std::to_string(cad._usuario) + "&empresa=" + std::to_string(cad._empresalogada) +
         "&cnpj=" + CnpjEmpresa();
}

void TForm_AssistenteVirtual::AbreNavegadorAssistente(const std::string& url) {
  common::AbreNavegador(kCaption, url);
}

void TForm_AssistenteVirtual::AbreAssistente() { AbreNavegadorAssistente(MontaUrlAssistente()); }

void TForm_AssistenteVirtual::AbreChatAssistenteComErro(const std::string& origemEvento,
                                                        const std::string& mensagemErro,
                                                        const std::string& codigoNota,
                                                        const std::string& componente) {
  std::string url = MontaUrlAssistente() + "&erro=" + common::CodificaURL(mensagemErro) +
                    "&tipoDocumento=" + common::CodificaURL(origemEvento);
  if (!codigoNota.empty()) url += "&nota=" + common::CodificaURL(codigoNota);
  if (!componente.empty()) url += "&componente=" + common::CodificaURL(componente);
  AbreNavegadorAssistente(url);
}

bool TForm_AssistenteVirtual::WMHotKey(int id) {
  if (id != kHotKey) return false;
  AbreAssistente();
  return true;
}

int TForm_AssistenteVirtual::Pixel(double c) { return static_cast<int>(std::lround(c * 5 / 3 + 9)); }

std::vector<TForm_AssistenteVirtual::TTraco> TForm_AssistenteVirtual::Icone() {
  const auto p = [](int x, int y) { return std::make_pair(Pixel(x), Pixel(y)); };
  const auto linha = [&](std::vector<std::pair<int, int>> pontos) {
    TTraco t;
    t.Pontos = std::move(pontos);
    return t;
  };
  TTraco cabeca;
  cabeca.Tipo = TTraco::ttRetanguloArredondado;
  cabeca.Pontos = {p(4, 8), p(20, 20)};
  cabeca.Canto = static_cast<int>(std::lround(7 * 5.0 / 3));
  return {cabeca,
          linha({p(12, 8), p(12, 4), p(8, 4)}),  // antenna
          linha({p(2, 14), p(4, 14)}),           // ears
          linha({p(20, 14), p(22, 14)}),
          linha({p(9, 13), p(9, 15)}),  // eyes
          linha({p(15, 13), p(15, 15)})};
}

bool AbreAssistenteDoEnvio(TForm_AssistenteVirtual& assistente, int tipoNota,
                           const std::string& retMsg, const std::string& codigoNota) {
  const char* tipo = tipoNota == 4 ? "NFC-e" : tipoNota == 1 ? "NFS-e" : nullptr;
  if (tipo == nullptr) return false;
  assistente.AbreChatAssistenteComErro(tipo, retMsg, codigoNota, "");
  return true;
}

std::unique_ptr<TForm_AssistenteVirtual> CriaAssistenteVirtual() {
  return std::make_unique<TForm_AssistenteVirtual>();
}

}  // namespace emission
