// TEventoNFe::LerFromJSON: the lot from a JSON object that mirrors envEvento ({"envEvento":
// {"idLote": ..., "evento": [{"versao": ..., "infEvento": {..., "detEvento": {...}}}]}}).
// For each event type only the keys of its detail are read, by the table of
// env_evento_grupos.h, shared with the INI form.
#include "fiscal/nfe/eventos/env_evento.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfe/eventos/env_evento_grupos.h"
#include "fiscal/nfe/eventos/env_evento_internal.h"
#include "fiscal/nfe/model/conversao_nfe.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfe {

using namespace dfe;
using rtl::TJson;

namespace {

std::string TextoEnvEventoJson(const TJson& o, const char* chave) { return o.GetString(chave); }

// A JSON number (or a string holding one) read exactly to four decimals; anything else 0.
rtl::Currency MoedaDe(const TJson& o, const char* chave) {
  static const rtl::TFormatSettings kPonto = rtl::TFormatSettings::Invariant();
  const TJson v = o[chave];
  rtl::Currency r;
  if ((v.IsNumber() || v.IsString()) && rtl::TryStrToCurr(rtl::Trim(v.AsString()), r, kPonto))
    return r;
  return {};
}

// An ISO 8601 date or date-time: the wall-clock time as written (its offset is not applied).
// Absent or empty: no date; any other text is refused.
rtl::TDateTime DataISO(const TJson& o, const char* chave) {
  const std::string s = rtl::Trim(o.GetString(chave));
  if (s.empty()) return 0;
  rtl::TDateTime dt = 0;
  if (!rtl::TryISO8601ToDate(s, dt))
    throw EventoException("Data inválida na chave \"" + std::string(chave) + "\": " + s);
  return dt;
}

// A JSON object as an event's detail, an item of a group or a group nested in it. Key
// names are matched exactly; the INI defaults are not the JSON form's.
class TFonteJson final : public eventos::TFonte {
public:
  explicit TFonteJson(TJson objeto) : o_(std::move(objeto)) {}

  bool Ini() const override { return false; }
  std::string Texto(const char* chave, const char*) const override { return o_.GetString(chave); }
  int Inteiro(const char* chave, int) const override { return o_.GetInteger(chave); }
  double Real(const char* chave) const override { return o_.GetFloat(chave); }
  double Numero(const char* chave) const override { return o_.GetFloat(chave); }
  rtl::Currency Moeda(const char* chave) const override { return MoedaDe(o_, chave); }
  rtl::TDateTime DataHora(const char* chave) const override { return DataISO(o_, chave); }
  rtl::TDateTime Data(const char* chave) const override { return DataISO(o_, chave); }
  int NumeroItem() const override { return o_.GetInteger("nItem"); }
  std::unique_ptr<eventos::TFonte> Grupo(const char* nome, bool) const override {
    TJson g = o_[nome];
    return g.IsObject() ? std::make_unique<TFonteJson>(std::move(g)) : nullptr;
  }
  // The object elements of the array `nome`; others are skipped.
  void Itens(const char* nome, const char*, bool,
             const std::function<void(const eventos::TFonte&)>& ler) const override {
    const TJson array = o_[nome];
    for (int i = 0; i < array.Count() && array.IsArray(); ++i) {
      TJson e = array[static_cast<std::size_t>(i)];
      if (e.IsObject()) ler(TFonteJson(std::move(e)));
    }
  }

private:
  TJson o_;
};

void InfEventoJson(const TJson& inf, TInfEvento& e) {
  bool ok = false;
  e.SetcOrgao(inf.GetInteger("cOrgao"));
  e.CNPJ = TextoEnvEventoJson(inf, "CNPJ");
  e.chNFe = TextoEnvEventoJson(inf, "chNFe");
  e.dhEvento = DataISO(inf, "dhEvento");
  e.tpEvento = StrToTipoEventoNFe(ok, TextoEnvEventoJson(inf, "tpEvento"));
  e.nSeqEvento = static_cast<int>(eventos::LerInteiro(TextoEnvEventoJson(inf, "nSeqEvento"), 1));
  e.versaoEvento = rtl::Trim(TextoEnvEventoJson(inf, "versaoEvento"));
  if (e.versaoEvento.empty()) e.versaoEvento = "1.00";
  const TJson det = inf["detEvento"];
  if (!det.IsObject()) return;
  TDetEvento& d = e.detEvento;
  d.versao = TextoEnvEventoJson(det, "versao");
  d.descEvento = TextoEnvEventoJson(det, "descEvento");
  eventos::LerDetalhe(e.tpEvento, TFonteJson(det), d);
  // The one authorised party of the detail, an object rather than an array.
  const TJson aut = det["autXML"];
  if (e.tpEvento == teAtorInteressadoNFe && aut.IsObject())
    d.autXML.New().CNPJCPF = TextoEnvEventoJson(aut, "CNPJCPF");
}

}  // namespace

bool TEventoNFe::LerFromJSON(const std::string& jsonOuArquivo) {
  std::string texto = jsonOuArquivo;
  if (eventos::PodeSerArquivo(jsonOuArquivo))
    texto = rtl::FileExists(jsonOuArquivo) ? eventos::LerArquivoTexto(jsonOuArquivo) : "";
  if (!eventos::PareceJson(texto)) throw EventoException("String JSON informada não é válida");

  const TJson raiz = TJson::Parse(rtl::Trim(texto));
  if (!raiz.IsObject()) throw EventoException("Objeto JSON incorreto ou inválido");
  const TJson envEvento = raiz["envEvento"];
  if (!envEvento.IsObject())
    throw EventoException("Objeto JSON incorreto. Chave \"envEvento\" não encontrada");
  const TJson lista = envEvento["evento"];
  if (!lista.IsArray())
    throw EventoException("Objeto JSON incorreto. Chave \"evento\" não encontrada");

  idLote_ = eventos::LerInteiro(envEvento.GetString("idLote"), 0);
  evento_.Clear();
  for (int i = 0; i < lista.Count(); ++i) {
    const TJson e = lista[static_cast<std::size_t>(i)];
    if (!e.IsObject()) continue;
    versao_ = TextoEnvEventoJson(e, "versao");
    const TJson inf = e["infEvento"];
    if (inf.IsObject()) InfEventoJson(inf, evento_.New().InfEvento);
  }
  return true;
}

}  // namespace nfe
