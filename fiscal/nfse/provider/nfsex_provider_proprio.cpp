#include "fiscal/nfse/provider/nfsex_provider_proprio.h"

#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

using abrasf::AdicionarErro;
using abrasf::kNaoImplementado;

}  // namespace

void TRUViNFSeProviderProprio::DefinirConfiguracao() {
  TRUViNFSeXProvider::DefinirConfiguracao();
  ConfigGeral().Layout = loProprio;
}

void TRUViNFSeProviderProprio::Recusar(const std::string& passo) {
  Owner().SetStatus(stNFSeIdle);
  throw ERUViNFSeException("Serviço " + passo + " não implementado para este provedor.");
}

std::string TRUViNFSeProviderProprio::SubstituirQuebraDeLinha(const std::string& texto,
                                                              const std::string& separador) {
  if (rtl::Trim(texto).empty()) return texto;
  std::string s = rtl::StringReplace(texto, "\r\n", "\n", rtl::rfReplaceAll);
  s = rtl::StringReplace(s, "\r", "\n", rtl::rfReplaceAll);
  if (separador != "\n") s = rtl::StringReplace(s, "\n", separador, rtl::rfReplaceAll);
  return s;
}

std::string TRUViNFSeProviderProprio::RpsParaLote(TNotaFiscal& nota, bool assinar,
                                                  const std::string& prefixoRps) {
  nota.GerarXML();
  nota.XmlRps = SubstituirQuebraDeLinha(ConverterXMLParaUTF8(nota.XmlRps), "");
  if (assinar) {
    const TDocElement& e = ConfigMsgDados().XmlRps;
    const std::string atributo = NomeAtributoId();
    nota.XmlRps = Owner().SSL().Assinar(nota.XmlRps, prefixoRps + e.DocElemento, e.InfElemento,
                                        "", "", "", atributo,
                                        MontarIdAssinatura(nota.XmlRps, e.DocElemento, atributo));
  }
  SalvarArquivoRps(nota);
  return PrepararRpsParaLote(RemoverDeclaracaoXML(nota.XmlRps));
}

void TRUViNFSeProviderProprio::PrepararEmitir(TNFSeEmiteResponse& r) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const int n = notas.Count();
  if (r.NumeroLote.empty()) AdicionarErro(r, "X111", "Número do Lote não informado.");
  if (n < 1) AdicionarErro(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    AdicionarErro(r, "X003",
                  "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                      " RPS) excedido. Quantidade atual: " + std::to_string(n));
  if (n < r.MinRps && r.ModoEnvio != meUnitario)
    AdicionarErro(r, "X005",
                  "Conjunto de RPS transmitidos (mínimo de " + std::to_string(r.MinRps) +
                      " RPS). Quantidade atual: " + std::to_string(n));
  if (r.Erros.Count() > 0) return;

  for (int i = 0; i < n; ++i)
    if (notas.Items(i).NFSe().NumeroLote.empty()) notas.Items(i).NFSe().NumeroLote = r.NumeroLote;

  const TConfigMsgDados& m = ConfigMsgDados();
  const TDocElement& e = r.ModoEnvio == meLoteSincrono ? m.LoteRpsSincrono
                         : r.ModoEnvio == meUnitario   ? m.GerarNFSe
                                                       : m.LoteRps;
  const TNamespacesMensagem ns = RegraNamespaces(m, e, m.LoteRps.xmlns);
  const std::string &nameSpace = ns.NameSpace, &prefixo = ns.Prefixo, &prefixoRps = ns.Prefixo2;

  const TConfigAssinar& a = ConfigAssinar();
  const bool assinar =
      (a.Rps && (r.ModoEnvio == meLoteAssincrono || r.ModoEnvio == meLoteSincrono ||
                 r.ModoEnvio == meTeste)) ||
      (a.RpsGerarNFSe && r.ModoEnvio == meUnitario);
  std::string lote;
  for (int i = 0; i < n; ++i) lote += RpsParaLote(notas.Items(i), assinar, prefixoRps);

  TNFSeParamsResponse p;
  p.Xml = SubstituirQuebraDeLinha(lote, "");
  p.TagEnvio = e.DocElemento;
  p.Prefixo = prefixo;
  p.Prefixo2 = prefixoRps;
  p.NameSpace = nameSpace;
  p.NameSpace2 = m.GerarNSLoteRps ? nameSpace : "";
  const TConfigWebServices& ws = ConfigWebServices();
  p.Versao = ws.AtribVerLote.empty() ? "" : " " + ws.AtribVerLote + "=\"" + ws.VersaoDados + "\"";
  p.IdAttr = MontarIdLote(r.NumeroLote);
  GerarMsgDadosEmitir(r, p);
}

void TRUViNFSeProviderProprio::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  if (r.PedCanc.empty()) {
    AdicionarErro(r, "X107", "Pedido de Cancelamento não informado.");
    return;
  }
  TNotasFiscais& notas = Owner().NotasFiscais();
  const int n = notas.Count();
  if (n < 1) AdicionarErro(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (n > 1)
    AdicionarErro(r, "X003",
                  "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: " +
                      std::to_string(n));
  if (r.Erros.Count() > 0) return;

  const TConfigMsgDados& m = ConfigMsgDados();
  const TNamespacesMensagem ns = RegraNamespaces(m, m.SubstituirNFSe, m.SubstituirNFSe.xmlns);
  const std::string &nameSpace = ns.NameSpace, &prefixo = ns.Prefixo, &prefixoRps = ns.Prefixo2;
  TNotaFiscal& nota = notas.Items(0);
  const std::string xml = RpsParaLote(nota, ConfigAssinar().RpsSubstituirNFSe, prefixoRps);
  const std::string& id = ConfigGeral().Identificador;

  TNFSeParamsResponse p;
  p.Xml = xml;
  p.TagEnvio = m.SubstituirNFSe.DocElemento;
  p.Prefixo = prefixo;
  p.Prefixo2 = prefixoRps;
  p.NameSpace = nameSpace;
  p.IdAttr = id.empty() ? ""
                        : " " + id + "=\"Sub_" + rtl::OnlyNumber(nota.NFSe().IdentificacaoRps.Numero) +
                              "\"";
  GerarMsgDadosSubstituiNFSe(r, p);
}

void TRUViNFSeProviderProprio::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  switch (r.InfConsultaNFSe.tpConsulta) {
    case tcPorNumero:
      r.Metodo = tmConsultarNFSe;
      PrepararConsultaNFSePorNumero(r);
      break;
    case tcPorFaixa:
    case tcPorPeriodo:
      r.Metodo = tmConsultarNFSePorFaixa;
      PrepararConsultaNFSePorFaixa(r);
      break;
    case tcServicoPrestado:
      r.Metodo = tmConsultarNFSeServicoPrestado;
      PrepararConsultaNFSeServicoPrestado(r);
      break;
    case tcServicoTomado:
      r.Metodo = tmConsultarNFSeServicoTomado;
      PrepararConsultaNFSeServicoTomado(r);
      break;
    case tcPorCodigoVerificacao:
      r.Metodo = tmConsultarNFSe;
      AdicionarErro(r, "X001", kNaoImplementado);
      break;
    case tcPorChave:
      r.Metodo = tmConsultarNFSePorChave;
      PrepararConsultaNFSePorChave(r);
      break;
  }
}

void TRUViNFSeProviderProprio::AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  switch (r.InfConsultaNFSe.tpConsulta) {
    case tcPorCodigoVerificacao: AdicionarErro(r, "X001", kNaoImplementado); break;
    case tcPorChave: AssinarConsultaNFSePorChave(r); break;
    default: TRUViNFSeXProvider::AssinarConsultaNFSe(r);
  }
}

void TRUViNFSeProviderProprio::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  switch (r.InfConsultaNFSe.tpConsulta) {
    case tcPorNumero: TratarRetornoConsultaNFSePorNumero(r); break;
    case tcPorFaixa:
    case tcPorPeriodo: TratarRetornoConsultaNFSePorFaixa(r); break;
    case tcServicoPrestado: TratarRetornoConsultaNFSeServicoPrestado(r); break;
    case tcServicoTomado: TratarRetornoConsultaNFSeServicoTomado(r); break;
    case tcPorCodigoVerificacao: break;
    case tcPorChave: TratarRetornoConsultaNFSePorChave(r); break;
  }
}

void TRUViNFSeProviderProprio::AssinarConsultaNFSePorChave(TNFSeConsultaNFSeResponse& r) {
  const TDocElement& e = ConfigMsgDados().ConsultarNFSePorChave;
  const std::string& p = ConfigMsgDados().Prefixo;
  AssinarMensagem(r, ConfigAssinar().ConsultarNFSePorChave,
                  (p.empty() ? "" : p + ":") + e.DocElemento, e.InfElemento, e.DocElemento);
}

void TRUViNFSeProviderProprio::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse&) {
  Recusar("Consulta Situação");
}
void TRUViNFSeProviderProprio::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse&) {
  Recusar("Consulta Lote RPS");
}
void TRUViNFSeProviderProprio::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse&) {
  Recusar("ConsultaNFSe Por RPS");
}
void TRUViNFSeProviderProprio::PrepararConsultaLinkNFSe(TNFSeConsultaLinkNFSeResponse&) {
  Recusar("Preparar Consulta Link NFSe");
}
void TRUViNFSeProviderProprio::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse&) {
  Recusar("Preparar Cancela NFSe");
}
void TRUViNFSeProviderProprio::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse&,
                                                          TNFSeParamsResponse&) {
  Recusar("Gerar MSG Dados Substitui NFSe");
}
void TRUViNFSeProviderProprio::PrepararGerarToken(TNFSeGerarTokenResponse&) {
  Recusar("Preparar Gerar Token");
}
void TRUViNFSeProviderProprio::GerarMsgDadosGerarToken(TNFSeGerarTokenResponse&,
                                                       TNFSeParamsResponse&) {
  Recusar("Gerar Msg Dados Gerar Token");
}
void TRUViNFSeProviderProprio::PrepararEnviarEvento(TNFSeEnviarEventoResponse&) {
  Recusar("Preparar Enviar Evento");
}
void TRUViNFSeProviderProprio::GerarMsgDadosEnviarEvento(TNFSeEnviarEventoResponse&,
                                                         TNFSeParamsResponse&) {
  Recusar("Gerar MSG Dados Enviar Evento");
}
void TRUViNFSeProviderProprio::PrepararConsultarEvento(TNFSeConsultarEventoResponse&) {
  Recusar("Preparar Consultar Evento");
}
void TRUViNFSeProviderProprio::GerarMsgDadosConsultarEvento(TNFSeConsultarEventoResponse&,
                                                            TNFSeParamsResponse&) {
  Recusar("Gerar MSG Dados Consultar Evento");
}
void TRUViNFSeProviderProprio::PrepararConsultarDFe(TNFSeConsultarDFeResponse&) {
  Recusar("Preparar Consultar DFe");
}
void TRUViNFSeProviderProprio::GerarMsgDadosConsultarDFe(TNFSeConsultarDFeResponse&,
                                                         TNFSeParamsResponse&) {
  Recusar("Gerar MSG Dados Consultar DFe");
}
void TRUViNFSeProviderProprio::PrepararConsultarParam(TNFSeConsultarParamResponse&) {
  Recusar("Preparar Consultar Param");
}
void TRUViNFSeProviderProprio::GerarMsgDadosConsultarParam(TNFSeConsultarParamResponse&,
                                                           TNFSeParamsResponse&) {
  Recusar("Gerar MSG Dados Consultar Param");
}
void TRUViNFSeProviderProprio::PrepararConsultarSeqRps(TNFSeConsultarSeqRpsResponse&) {
  Recusar("Preparar Consultar Seq RPS");
}
void TRUViNFSeProviderProprio::GerarMsgDadosConsultarSeqRps(TNFSeConsultarSeqRpsResponse&,
                                                            TNFSeParamsResponse&) {
  Recusar("Gerar MSG Dados Consultar Seq RPS");
}
void TRUViNFSeProviderProprio::PrepararObterDANFSE(TNFSeObterDANFSEResponse&) {
  Recusar("Preparar Obter Danfse");
}
void TRUViNFSeProviderProprio::GerarMsgDadosObterDANFSE(TNFSeObterDANFSEResponse&,
                                                        TNFSeParamsResponse&) {
  Recusar("Gerar MSG Dados Obter Danfse");
}
void TRUViNFSeProviderProprio::PrepararConsultaNFSePorChave(TNFSeConsultaNFSeResponse&) {
  Recusar("Prepara Consulta NFSe por Chave");
}
void TRUViNFSeProviderProprio::PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse&) {
  Recusar("Preparar Consulta NFSe por Numero");
}
void TRUViNFSeProviderProprio::PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse&) {
  Recusar("Preparar Consulta NFSe por Faixa");
}
void TRUViNFSeProviderProprio::PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse&) {
  Recusar("Preparar Consulta NFSe Servico Prestado");
}
void TRUViNFSeProviderProprio::PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse&) {
  Recusar("Preparar Consulta NFSe Servico Tomado");
}

}  // namespace nfse
