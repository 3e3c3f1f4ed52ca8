// TEventoNFe::LerFromIni: the lot from INI text. Sections "EVENTO001", "EVENTO002"... are
// read until one has no chNFe; the numbered group sections ("itemPedido001", "autXML01",
// "detPag001", "gConsumo001" with its "gControleEstoque001"...) start again at 1 for every
// event, each series ending at the first section whose sentinel key is absent. The detail of
// each event type is read by the table of env_evento_grupos.h, shared with the JSON form.
#include "fiscal/nfe/eventos/env_evento.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/eventos/evento_class.h"
#include "fiscal/nfe/eventos/env_evento_grupos.h"
#include "fiscal/nfe/eventos/env_evento_internal.h"
#include "fiscal/nfe/intercambio/ini_intercambio.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

using namespace dfe;
using eventos::LerDataHora;
using eventos::LerMoeda;
using eventos::LerNumero;

namespace {

constexpr const char* kFimEnvEventoIni = "FIM";

// A numbered series ends at the first section whose sentinel is "FIM" or empty or, with
// `comDigito`, holds no digit.
bool Sentinela(const rtl::TMemIniFile& ini, const std::string& secao, const char* chave,
               bool comDigito = false) {
  const std::string v = ini.ReadString(secao, chave, kFimEnvEventoIni);
  if (comDigito) return !rtl::OnlyNumber(v).empty();
  return !v.empty() && v != kFimEnvEventoIni;
}

// An INI section as the detail of an event (n 0) or as the item n of a numbered group,
// whose nested sections carry the same number.
class TFonteIni final : public eventos::TFonte {
public:
  TFonteIni(const rtl::TMemIniFile& ini, std::string secao, int n)
      : ini_(ini), secao_(std::move(secao)), n_(n) {}

  bool Ini() const override { return true; }
  std::string Texto(const char* chave, const char* padrao) const override {
    return ini_.ReadString(secao_, chave, padrao);
  }
  int Inteiro(const char* chave, int padrao) const override {
    return ini_.ReadInteger(secao_, chave, padrao);
  }
  double Real(const char* chave) const override { return ini_.ReadFloat(secao_, chave, 0); }
  double Numero(const char* chave) const override { return LerNumero(Texto(chave, "")); }
  rtl::Currency Moeda(const char* chave) const override { return LerMoeda(Texto(chave, "")); }
  rtl::TDateTime DataHora(const char* chave) const override {
    return LerDataHora(Texto(chave, ""));
  }
  rtl::TDateTime Data(const char* chave) const override {
    return ini_.ReadDate(secao_, chave, 0);
  }
  int NumeroItem() const override {
    return static_cast<int>(eventos::LerInteiro(Texto("nItem", ""), 0));
  }
  std::unique_ptr<eventos::TFonte> Grupo(const char* nome, bool sempre) const override {
    const std::string secao = n_ == 0 ? std::string(nome) : intercambio::Numerada(nome, n_);
    if (!sempre && !ini_.SectionExists(secao)) return nullptr;
    return std::make_unique<TFonteIni>(ini_, secao, n_);
  }
  // The numbered group sections start again at 001 for every event.
  void Itens(const char* nome, const char* sentinela, bool comDigito,
             const std::function<void(const eventos::TFonte&)>& ler) const override {
    for (int n = 1;; ++n) {
      const std::string secao = intercambio::Numerada(nome, n);
      if (!Sentinela(ini_, secao, sentinela, comDigito)) break;
      ler(TFonteIni(ini_, secao, n));
    }
  }

private:
  const rtl::TMemIniFile& ini_;
  std::string secao_;
  int n_;
};

// autXML + nn (two digits), ending at the first CNPJCPF that, kept to its letters and
// digits and upper-cased, is empty or "FIM".
void AutXML(const rtl::TMemIniFile& ini, TDetEvento& d) {
  for (int n = 1;; ++n) {
    const std::string doc = rtl::UpperCase(
        rtl::OnlyAlphaNum(ini.ReadString(intercambio::Numerada("autXML", n, 2), "CNPJCPF", kFimEnvEventoIni)));
    if (doc.empty() || doc == kFimEnvEventoIni) break;
    d.autXML.New().CNPJCPF = doc;
  }
}

void LerEvento(const rtl::TMemIniFile& ini, const std::string& sec, bool cce, TInfEvento& e) {
  bool ok = false;
  const TFonteIni f(ini, sec, 0);
  TDetEvento& d = e.detEvento;
  e.chNFe = f.Texto("chNFe", "");
  e.SetcOrgao(f.Inteiro("cOrgao", 0));
  e.CNPJ = f.Texto("CNPJ", "");
  e.dhEvento = f.DataHora("dhEvento");
  e.tpEvento = cce ? teCCe : StrToTipoEventoNFe(ok, f.Texto("tpEvento", ""));
  e.nSeqEvento = f.Inteiro("nSeqEvento", 1);
  e.versaoEvento = f.Texto("versaoEvento", "1.00");
  d.cOrgaoAutor = f.Inteiro("cOrgaoAutor", 0);
  d.verAplic = f.Texto("verAplic", "1.0");
  // Every type but EPEC reads these, whether or not its detail has them.
  if (e.tpEvento != teEPECNFe) {
    d.xCorrecao = f.Texto("xCorrecao", "");
    d.SetxCondUso(f.Texto("xCondUso", ""));
    d.nProt = f.Texto("nProt", "");
    d.xJust = f.Texto("xJust", "");
    d.chNFeRef = f.Texto("chNFeRef", "");
    d.nProtEvento = f.Texto("nProtEvento", "");
  }
  eventos::LerDetalhe(e.tpEvento, f, d);
  if (e.tpEvento == teAtorInteressadoNFe) AutXML(ini, d);
}

}  // namespace

bool TEventoNFe::LerFromIni(const std::string& iniOuArquivo, bool cce) {
  evento_.Clear();
  std::string texto;
  if (eventos::PareceIni(iniOuArquivo)) {
    texto = iniOuArquivo;
  } else if (eventos::PodeSerArquivo(iniOuArquivo)) {
    if (!rtl::FileExists(iniOuArquivo))
      throw EventoException("Arquivo: " + iniOuArquivo + " não encontrado.");
    texto = eventos::LerArquivoTexto(iniOuArquivo);
  } else {
    throw EventoException("String INI informada não é válida.");
  }
  rtl::TMemIniFile ini;
  ini.SetText(intercambio::TrocarEscapesHex(rtl::DecodeAnsiFallback(texto)));

  const std::string idLoteCCe = ini.ReadString("CCE", "idLote", "0");
  idLote_ = eventos::LerInteiro(ini.ReadString("EVENTO", "idLote", idLoteCCe), 0);
  for (int n = 1;; ++n) {
    const std::string sec = intercambio::Numerada("EVENTO", n);
    if (!Sentinela(ini, sec, "chNFe")) break;
    LerEvento(ini, sec, cce, evento_.New().InfEvento);
  }
  return true;
}

}  // namespace nfe
