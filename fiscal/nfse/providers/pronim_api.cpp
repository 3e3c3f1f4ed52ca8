#include "fiscal/nfse/providers/pronim_api.h"

#include "fiscal/core/dfe_util.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using dfe::TRUViXmlNode;

rtl::TDateTime DataPronim(const std::string& t) {
  rtl::TDateTime d = 0;
  return rtl::TryISO8601ToDate(t, d) ? d : 0;
}

const TRUViXmlNode* FilhoPronim(const TRUViXmlNode* no, const char* nome) {
  return no == nullptr ? nullptr : no->Childrens().FindAnyNs(nome);
}

std::string TextoPronim(const TRUViXmlNode* no, const char* nome) {
  const TRUViXmlNode* f = FilhoPronim(no, nome);
  return f == nullptr ? std::string() : rtl::Trim(f->Content());
}

// Each document one item of the array.
std::string Lote(const std::vector<std::string>& itens) {
  std::string s = "{\"loteXmlGZipB64\":[";
  for (std::size_t i = 0; i < itens.size(); ++i) s += (i ? ",\"" : "\"") + itens[i] + "\"";
  return s + "]}";
}

}  // namespace

void TRUViNFSeProviderPronimAPIPropria::DefinirConfiguracao() {
  TRUViNFSeProviderPadraoNacional::DefinirConfiguracao();
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderPronimAPIPropria::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = ObterURLServico(metodo);
  if (url.empty()) return TRUViNFSeProviderPadraoNacional::CriarClienteWebService(metodo);
  return std::make_unique<TRUViNFSeXWebservicePronimAPIPropria>(Owner(), metodo, url + Path(),
                                                                Method(), "application/json");
}

void TRUViNFSeProviderPronimAPIPropria::PrepararEmitir(TNFSeEmiteResponse& r) {
  PrepararLoteCompactado(r, kMaximoDps);
}

std::string TRUViNFSeProviderPronimAPIPropria::TratarMsgEnvio(const std::string& msg,
                                                              TMetodo metodo) {
  if (metodo != tmGerar && metodo != tmEnviarEvento) return msg;
  std::vector<std::string> itens;
  if (metodo == tmEnviarEvento) {
    itens.push_back(CompactarDocumento(SubstituirQuebraDeLinha(msg, "")));
  } else {
    for (const std::string& linha : rtl::SplitString(msg, "\n"))
      if (!rtl::Trim(linha).empty()) itens.push_back(rtl::Trim(linha));
  }
  SetPath("/EnviarSincrono");
  SetMethod("POST");
  return Lote(itens);
}

void TRUViNFSeProviderPronimAPIPropria::LerNFSe(const std::string& documento,
                                                TNFSeWebserviceResponse& r, bool emissao) {
  if (documento.empty()) return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
  try {
    dfe::TRUViXmlDocument doc;
    doc.LoadFromXml(documento);
    const TRUViXmlNode* inf = FilhoPronim(doc.Root(), "infNFSe");
    if (inf == nullptr) throw rtl::Exception("Documento retornado sem infNFSe");
    if (emissao) {
      const dfe::TRUViXmlAttribute* id = inf->Attributes().Items("Id");
      const std::string valor = id == nullptr ? "" : rtl::Trim(id->Content());
      r.CodigoVerificacao = dfe::ChaveSemPrefixo(valor);
      if (auto* e = dynamic_cast<TNFSeEmiteResponse*>(&r)) e->CodigoVerificacao = r.CodigoVerificacao;
      r.idNota = valor;
    }
    r.NumeroNota = TextoPronim(inf, "nNFSe");
    r.Data = DataPronim(TextoPronim(inf, "dhProc"));
    r.ArquivoRetorno = documento;
    const std::string nDPS = TextoPronim(FilhoPronim(FilhoPronim(inf, "DPS"), "infDPS"), "nDPS");
    TNotaFiscal* nota = nDPS.empty() ? nullptr : Owner().NotasFiscais().FindByRps(nDPS);
    TNotaFiscal& carregada = CarregarNFSeRetornada(nota, doc.Root()->OuterXml());
    carregada.SetXmlNfseSemLer(documento);
    SalvarArquivoNFSe(carregada);
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderPronimAPIPropria::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  rtl::TJson j;
  if (!LerJson(r, j)) return;
  try {
    r.Data = DataPronim(j.GetString("dataHoraProcessamento"));
    r.Protocolo = j.GetString("protocolo");
    const rtl::TJson lote = j["lote"];
    for (int i = 0; i < lote.Count(); ++i) {
      const rtl::TJson item = lote[static_cast<std::size_t>(i)];
      LerMensagensRetornoJson(item, r, "Erros");
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.idNota = item.GetString("id");
      resumo.Link = item.GetString("chaveAcesso");
      resumo.CodigoVerificacao = item.GetString("codAutenticidade");
      const std::string t = item.GetString("xmlGZipB64");
      if (t.empty()) continue;
      const std::string documento = DecodificarDocumento(t);
      resumo.XmlRetorno = documento;
      LerNFSe(documento, r, true);
    }
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderPronimAPIPropria::PrepararConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) return Erro(r, "X102", "Número do RPS/DPS não informado.");
  if (r.SerieRps.empty()) return Erro(r, "X103", "Série do Rps não informada.");
  const std::string cnpj =
      rtl::UpperCase(rtl::OnlyAlphaNum(Owner().Configuracoes().Geral().Emitente().CNPJ));
  // The request's own values become path segments: letters and digits only.
  SetPath("/ConsultarDPS/" + cnpj + "/" + rtl::OnlyAlphaNum(r.SerieRps) + "/" +
          rtl::OnlyAlphaNum(r.NumeroRps));
  r.ArquivoEnvio = Path();
  SetMethod("GET");
}

void TRUViNFSeProviderPronimAPIPropria::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  rtl::TJson j;
  if (!LerJson(r, j)) return;
  try {
    const rtl::TJson notas = j["notas"];
    for (int i = 0; i < notas.Count(); ++i) {
      const rtl::TJson item = notas[static_cast<std::size_t>(i)];
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.Link = item.GetString("chave");
      resumo.Situacao = item.GetString("situacao");
      resumo.CodigoVerificacao = item.GetString("codAutenticidade");
      r.Situacao = resumo.Situacao;
      const std::string t = item.GetString("xmlGZipB64");
      if (t.empty()) continue;
      const std::string documento = DecodificarDocumento(t);
      resumo.XmlRetorno = documento;
      LerNFSe(documento, r, false);
    }
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderPronimAPIPropria::PrepararConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) {
  if (r.InfConsultaNFSe.ChaveNFSe.empty()) return Erro(r, "X118", "Chave da NFSe não informada.");
  SetPath("/ConsultarNFSe/" + rtl::OnlyAlphaNum(r.InfConsultaNFSe.ChaveNFSe));
  r.Metodo = tmConsultarNFSePorChave;
  r.ArquivoEnvio = Path();
  SetMethod("GET");
}

void TRUViNFSeProviderPronimAPIPropria::TratarRetornoConsultaNFSePorChave(
    TNFSeConsultaNFSeResponse& r) {
  if (r.ArquivoRetorno.empty()) return Erro(r, "X201", "WebService retornou um XML vazio.");
  if (r.InfConsultaNFSe.tpRetorno == trPDF) {
    // Only a PDF is kept as one.
    if (rtl::StartsStr("%PDF-", r.ArquivoRetorno)) {
      SalvarPDFNFSe(r.InfConsultaNFSe.ChaveNFSe, r.ArquivoRetorno);
      return;
    }
    rtl::TJson j;
    if (LerJson(r, j) && r.Erros.Count() == 0)
      Erro(r, "X214", "Não foi retornado nenhum DANFSE, chave/ambiente pode estar errado.");
    return;
  }
  rtl::TJson j;
  if (!LerJson(r, j)) return;
  try {
    const rtl::TJson notas = j["notas"];
    if (!notas.IsArray()) return Erro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
    // "total" may claim more notes than the answer carries.
    const int total = std::min(j.GetInteger("total"), notas.Count());
    for (int i = 0; i < total; ++i) {
      const rtl::TJson item = notas[static_cast<std::size_t>(i)];
      try {
        const std::string documento = DecodificarDocumento(item.GetString("xmlGZipB64"));
        if (documento.empty()) return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
        r.Situacao = item.GetString("situacao");
        TNFSeResumoCollectionItem& resumo = r.Resumos.New();
        resumo.XmlRetorno = documento;
        resumo.Situacao = r.Situacao;
        LerNFSe(documento, r, false);
      } catch (const rtl::Exception& e) {
        Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
      }
    }
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderPronimAPIPropria::PrepararEnviarEvento(TNFSeEnviarEventoResponse& r) {
  if (r.InfEvento.pedRegEvento.chNFSe.empty())
    return Erro(r, "X004", "Nenhum Evento adicionado ao componente");
  TRUViNFSeProviderPadraoNacional::PrepararEnviarEvento(r);
}

void TRUViNFSeProviderPronimAPIPropria::TratarRetornoEnviarEvento(TNFSeEnviarEventoResponse& r) {
  rtl::TJson j;
  if (!LerJson(r, j)) return;
  try {
    r.Data = DataPronim(j.GetString("dataHoraProcessamento"));
    const rtl::TJson lote = j["lote"];
    for (int i = 0; i < lote.Count(); ++i) {
      const rtl::TJson item = lote[static_cast<std::size_t>(i)];
      LerMensagensRetornoJson(item, r, "Erros");
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.idNota = item.GetString("id");
      resumo.Link = item.GetString("chaveAcesso");
      const std::string t = item.GetString("xmlGZipB64");
      if (t.empty()) continue;
      const std::string documento = DecodificarDocumento(t);
      resumo.XmlRetorno = documento;
      if (documento.empty()) return Erro(r, "X211", "Não foi retornado nenhum Evento.");
      LerEvento(documento, r, true);
    }
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

void TRUViNFSeProviderPronimAPIPropria::PrepararConsultarEvento(TNFSeConsultarEventoResponse& r) {
  if (r.ChaveNFSe.empty()) return Erro(r, "X118", "Chave da NFSe não informada.");
  SetPath("/ConsultarEventos/" + rtl::OnlyAlphaNum(r.ChaveNFSe));
  r.ArquivoEnvio = Path();
  SetMethod("GET");
}

void TRUViNFSeProviderPronimAPIPropria::TratarRetornoConsultarEvento(
    TNFSeConsultarEventoResponse& r) {
  if (r.ArquivoRetorno.empty() || rtl::Trim(r.ArquivoRetorno) == "[]")
    return Erro(r, "X201", "WebService retornou um XML vazio.");
  rtl::TJson eventos;
  try {
    eventos = rtl::TJson::Parse(r.ArquivoRetorno);
  } catch (const rtl::EJsonError& e) {
    return Erro(r, "X999", std::string("Erro de Conexão: resposta não é um JSON válido: ") + e.what());
  }
  if (eventos.IsObject()) {
    // The national error object of an answer that was no JSON.
    LerMensagensRetornoJson(eventos, r, "Erros");
    return;
  }
  if (!eventos.IsArray() || eventos.Count() == 0)
    return Erro(r, "X201", "WebService retornou um XML vazio.");
  try {
    LerMensagensRetornoJson(eventos[std::size_t{0}], r, "Erros");
    r.Sucesso = r.Erros.Count() == 0;
    for (int i = 0; i < eventos.Count(); ++i) {
      const rtl::TJson item = eventos[static_cast<std::size_t>(i)];
      r.Data = DataPronim(item.GetString("dataInclusao"));
      TNFSeResumoCollectionItem& resumo = r.Resumos.New();
      resumo.TipoEvento = item.GetString("tipo");
      bool ok = false;
      resumo.TipoDoc = "Evento de " + tpEventoDescricao(StrTotpEvento(ok, resumo.TipoEvento));
      const std::string documento = DecodificarDocumento(item.GetString("xmlGZipB64"));
      if (documento.empty()) return Erro(r, "X203", "Não foi retornado nenhuma NFSe.");
      try {
        LerEvento(documento, r, true);
        resumo.NomeArq = r.PathNome;
      } catch (const rtl::Exception& e) {
        Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
      }
    }
  } catch (const rtl::Exception& e) {
    Erro(r, "X999", std::string("Erro de Conexão: ") + e.what());
  }
}

}  // namespace nfse
