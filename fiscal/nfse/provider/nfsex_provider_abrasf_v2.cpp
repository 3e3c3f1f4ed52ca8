// The ABRASF 2.0x base: configuration and request messages.
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"

#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse {

using abrasf::AdicionarErro;
using abrasf::kNaoImplementado;

namespace {

std::string ElementoProviderAbrasfV2(const std::string& tag, const std::string& conteudo) {
  return "<" + tag + ">" + conteudo + "</" + tag + ">";
}

std::string DataProviderAbrasfV2(rtl::TDateTime d) { return rtl::FormatDateTime("yyyy-mm-dd", d); }

}  // namespace

void TRUViNFSeProviderABRASFv2::DefinirConfiguracao() {
  TRUViNFSeXProvider::DefinirConfiguracao();
  FpFormatoDataRecebimento = dfe::tcDatHor;
  FpFormatoDataEmissao = dfe::tcDatHor;
  FpFormatoDataHora = dfe::tcDatHor;

  TConfigGeral& g = ConfigGeral();
  g.Layout = loABRASF;
  g.ModoEnvio = meLoteSincrono;
  g.ConsultaPorFaixa = true;
  g.ConsultaPorFaixaPreencherNumNfseFinal = false;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.EnviarLoteSincrono = s.EnviarUnitario = true;
  s.ConsultarLote = s.ConsultarRps = s.ConsultarFaixaNfse = true;
  s.ConsultarServicoPrestado = s.ConsultarServicoTomado = true;
  s.CancelarNfse = s.SubstituirNfse = true;

  DefinirTodosNameSpaces(kABRASFv2Namespace);
  TConfigWebServices& ws = ConfigWebServices();
  ws.VersaoDados = "2.00";
  ws.VersaoAtrib = "2.00";
  ws.AtribVerLote = "versao";
  TConfigMsgDados& m = ConfigMsgDados();
  m.XmlRps.InfElemento = "InfDeclaracaoPrestacaoServico";
  m.XmlRps.DocElemento = "Rps";
  m.DadosCabecalho = MontarCabecalho("");
  m.GerarNSLoteRps = false;
}

// ---- Emission ------------------------------------------------------------------------------

void TRUViNFSeProviderABRASFv2::PrepararEmitir(TNFSeEmiteResponse& r) {
  ConferirQuantidades(r, false);
  if (r.Erros.Count() > 0) return;

  const TConfigMsgDados& m = ConfigMsgDados();
  const TDocElement& d = r.ModoEnvio == meLoteSincrono ? m.LoteRpsSincrono
                         : r.ModoEnvio == meUnitario   ? m.GerarNFSe
                                                       : m.LoteRps;
  const TNamespacesMensagem ns = RegraNamespaces(m, d, m.LoteRps.xmlns);
  const TConfigAssinar& a = ConfigAssinar();
  const bool lote =
      r.ModoEnvio == meLoteAssincrono || r.ModoEnvio == meLoteSincrono || r.ModoEnvio == meTeste;
  const bool assinar = (a.Rps && lote) || (a.RpsGerarNFSe && r.ModoEnvio == meUnitario);

  TNFSeParamsResponse p;
  p.Xml = ListaRps(assinar, ns.Prefixo2);
  p.TagEnvio = d.DocElemento;
  p.Prefixo = ns.Prefixo;
  p.Prefixo2 = ns.Prefixo2;
  p.NameSpace = ns.NameSpace;
  p.NameSpace2 = m.GerarNSLoteRps ? ns.NameSpace : "";
  const TConfigWebServices& ws = ConfigWebServices();
  p.Versao = ws.AtribVerLote.empty() ? "" : " " + ws.AtribVerLote + "=\"" + ws.VersaoDados + "\"";
  p.IdAttr = MontarIdLote(EscaparValorXml(r.NumeroLote));
  GerarMsgDadosEmitir(r, p);
}

void TRUViNFSeProviderABRASFv2::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
  const std::string raiz = p.Prefixo + p.TagEnvio;
  if (r.ModoEnvio != meLoteAssincrono && r.ModoEnvio != meLoteSincrono && r.ModoEnvio != meTeste) {
    r.ArquivoEnvio = "<" + raiz + p.NameSpace + ">" + p.Xml + "</" + raiz + ">";
    return;
  }
  const std::string& p2 = p.Prefixo2;
  std::string emissor = PrestadorCpfCnpj(p2);
  if (ConfigMsgDados().GerarPrestadorLoteRps) emissor = ElementoProviderAbrasfV2(p2 + "Prestador", emissor);
  r.ArquivoEnvio = "<" + raiz + p.NameSpace + "><" + p.Prefixo + "LoteRps" + p.NameSpace2 +
                   p.IdAttr + p.Versao + ">" +
                   ElementoProviderAbrasfV2(p2 + "NumeroLote", EscaparValorXml(r.NumeroLote)) + emissor +
                   ElementoProviderAbrasfV2(p2 + "QuantidadeRps", std::to_string(Owner().NotasFiscais().Count())) +
                   ElementoProviderAbrasfV2(p2 + "ListaRps", p.Xml) + "</" + p.Prefixo + "LoteRps></" + raiz + ">";
}

// ---- Batch situation: not served -----------------------------------------------------------

void TRUViNFSeProviderABRASFv2::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse&) {
  Recusar("Preparar Consulta Situacao");
}
void TRUViNFSeProviderABRASFv2::GerarMsgDadosConsultaSituacao(TNFSeConsultaSituacaoResponse&,
                                                              TNFSeParamsResponse&) {
  Recusar("Gerar MSG Dados Consulta Situacao");
}
void TRUViNFSeProviderABRASFv2::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse&) {
  Recusar("Tratar Retorno Consulta Situacao");
}

// ---- Batch query ---------------------------------------------------------------------------

void TRUViNFSeProviderABRASFv2::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.Protocolo.empty()) {
    AdicionarErro(r, "X101", "Número do Protocolo não informado.");
    return;
  }
  const TDocElement& d = ConfigMsgDados().ConsultarLote;
  const TNamespacesMensagem ns = RegraNamespaces(ConfigMsgDados(), d, d.xmlns);
  TNFSeParamsResponse p;
  p.TagEnvio = d.DocElemento;
  p.Prefixo = ns.Prefixo;
  p.Prefixo2 = ns.Prefixo2;
  p.NameSpace = ns.NameSpace;
  GerarMsgDadosConsultaLoteRps(r, p);
}

void TRUViNFSeProviderABRASFv2::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                                             TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  const std::string raiz = p1 + p.TagEnvio;
  r.ArquivoEnvio = "<" + raiz + p.NameSpace + ">" +
                   ElementoProviderAbrasfV2(p1 + "Prestador", PrestadorCpfCnpj(p.Prefixo2)) +
                   ElementoProviderAbrasfV2(p1 + "Protocolo", EscaparValorXml(r.Protocolo)) +
                   (ConfigMsgDados().UsarNumLoteConsLote
                        ? ElementoProviderAbrasfV2(p1 + "NumeroLote", EscaparValorXml(r.NumeroLote))
                        : "") +
                   "</" + raiz + ">";
}

// ---- Query by RPS --------------------------------------------------------------------------

void TRUViNFSeProviderABRASFv2::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) {
    AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
    return;
  }
  const TDocElement& d = ConfigMsgDados().ConsultarNFSeRps;
  const TNamespacesMensagem ns = RegraNamespaces(ConfigMsgDados(), d, d.xmlns);
  TNFSeParamsResponse p;
  p.TagEnvio = d.DocElemento;
  p.Prefixo = ns.Prefixo;
  p.Prefixo2 = ns.Prefixo2;
  p.NameSpace = ns.NameSpace;
  GerarMsgDadosConsultaNFSeporRps(r, p);
}

void TRUViNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                                                TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  const std::string& p2 = p.Prefixo2;
  const std::string raiz = p1 + p.TagEnvio;
  r.ArquivoEnvio =
      "<" + raiz + p.NameSpace + ">" +
      ElementoProviderAbrasfV2(p1 + "IdentificacaoRps", ElementoProviderAbrasfV2(p2 + "Numero", EscaparValorXml(r.NumeroRps)) +
                                            ElementoProviderAbrasfV2(p2 + "Serie", EscaparValorXml(r.SerieRps)) +
                                            ElementoProviderAbrasfV2(p2 + "Tipo", EscaparValorXml(r.TipoRps))) +
      ElementoProviderAbrasfV2(p1 + "Prestador", PrestadorCpfCnpj(p2)) + "</" + raiz + ">";
}

// ---- NFS-e query ---------------------------------------------------------------------------

namespace {

enum class TGrupo { Faixa, Prestado, Tomado, Nenhum };

TGrupo GrupoDe(TtpConsulta t) {
  switch (t) {
    case tcPorNumero:
    case tcPorFaixa:
    case tcPorPeriodo:
      return TGrupo::Faixa;
    case tcServicoPrestado:
      return TGrupo::Prestado;
    case tcServicoTomado:
      return TGrupo::Tomado;
    default:
      return TGrupo::Nenhum;
  }
}

}  // namespace

void TRUViNFSeProviderABRASFv2::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  switch (r.InfConsultaNFSe.tpConsulta) {
    case tcPorNumero:
    case tcPorFaixa:
    case tcPorPeriodo:
      r.Metodo = tmConsultarNFSePorFaixa;
      break;
    case tcServicoPrestado:
      r.Metodo = tmConsultarNFSeServicoPrestado;
      break;
    case tcServicoTomado:
      r.Metodo = tmConsultarNFSeServicoTomado;
      break;
    case tcPorChave:
      r.Metodo = tmConsultarNFSePorChave;
      break;
    case tcPorCodigoVerificacao:
      r.Metodo = tmConsultarNFSe;
      break;
  }
  switch (GrupoDe(r.InfConsultaNFSe.tpConsulta)) {
    case TGrupo::Faixa:
      PrepararConsultaNFSePorFaixa(r);
      break;
    case TGrupo::Prestado:
      PrepararConsultaNFSeServicoPrestado(r);
      break;
    case TGrupo::Tomado:
      PrepararConsultaNFSeServicoTomado(r);
      break;
    case TGrupo::Nenhum:
      AdicionarErro(r, "X001", kNaoImplementado);
      break;
  }
}

void TRUViNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& r,
                                                          TNFSeParamsResponse& p) {
  switch (GrupoDe(r.InfConsultaNFSe.tpConsulta)) {
    case TGrupo::Faixa:
      GerarMsgDadosConsultaNFSePorFaixa(r, p);
      break;
    case TGrupo::Prestado:
      GerarMsgDadosConsultaNFSeServicoPrestado(r, p);
      break;
    case TGrupo::Tomado:
      GerarMsgDadosConsultaNFSeServicoTomado(r, p);
      break;
    case TGrupo::Nenhum:
      AdicionarErro(r, "X001", kNaoImplementado);
      break;
  }
}

void TRUViNFSeProviderABRASFv2::AssinarConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  switch (GrupoDe(r.InfConsultaNFSe.tpConsulta)) {
    case TGrupo::Faixa:
      AssinarConsultaNFSePorFaixa(r);
      break;
    case TGrupo::Prestado:
      AssinarConsultaNFSeServicoPrestado(r);
      break;
    case TGrupo::Tomado:
      AssinarConsultaNFSeServicoTomado(r);
      break;
    case TGrupo::Nenhum:
      AdicionarErro(r, "X001", kNaoImplementado);
      break;
  }
}

void TRUViNFSeProviderABRASFv2::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  switch (GrupoDe(r.InfConsultaNFSe.tpConsulta)) {
    case TGrupo::Faixa:
      TratarRetornoConsultaNFSePorFaixa(r);
      break;
    case TGrupo::Prestado:
      TratarRetornoConsultaNFSeServicoPrestado(r);
      break;
    case TGrupo::Tomado:
      TratarRetornoConsultaNFSeServicoTomado(r);
      break;
    case TGrupo::Nenhum:
      AdicionarErro(r, "X001", kNaoImplementado);
      break;
  }
}

namespace {

void Grupo(TNFSeParamsResponse& p, const TNamespacesMensagem& ns) {
  p.Prefixo = ns.Prefixo;
  p.Prefixo2 = ns.Prefixo2;
  p.NameSpace = ns.NameSpace;
}

}  // namespace

void TRUViNFSeProviderABRASFv2::PrepararConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
  const TNamespacesMensagem ns =
      RegraNamespaces(ConfigMsgDados(), ConfigMsgDados().ConsultarNFSePorFaixa,
                      ConfigMsgDados().ConsultarNFSePorFaixa.xmlns);
  r.Metodo = tmConsultarNFSePorFaixa;
  const std::string ini = rtl::OnlyNumber(r.InfConsultaNFSe.NumeroIniNFSe);
  const std::string fin = rtl::OnlyNumber(r.InfConsultaNFSe.NumeroFinNFSe);
  TNFSeParamsResponse p;
  Grupo(p, ns);
  std::string faixa = ElementoProviderAbrasfV2(ns.Prefixo2 + "NumeroNfseInicial", ini);
  if (ini != fin || ConfigGeral().ConsultaPorFaixaPreencherNumNfseFinal)
    faixa += ElementoProviderAbrasfV2(ns.Prefixo2 + "NumeroNfseFinal", fin);
  p.Xml = ElementoProviderAbrasfV2(ns.Prefixo + "Faixa", faixa);
  GerarMsgDadosConsultaNFSePorFaixa(r, p);
}

namespace {

// A taker's, intermediary's or provider's P2 CpfCnpj group and registration.
std::string Pessoa(TRUViNFSeXProvider& prov, const std::string& tag, const std::string& cnpj,
                   const std::string& im, const std::string& p2) {
  return ElementoProviderAbrasfV2(tag, "<" + p2 + "CpfCnpj>" + prov.MontarTagCpfCnpj(cnpj, p2) + "</" + p2 +
                           "CpfCnpj>" + prov.MontarTagInscricaoMunicipal(im, p2));
}

std::string NumeroEPeriodo(const TInfConsultaNFSe& i, const std::string& p1) {
  std::string xml;
  const std::string numero = rtl::OnlyNumber(i.NumeroIniNFSe);
  if (!numero.empty()) xml += ElementoProviderAbrasfV2(p1 + "NumeroNfse", numero);
  if (i.DataInicial > 0 && i.DataFinal > 0)
    xml += ElementoProviderAbrasfV2(p1 + (i.tpPeriodo == tpCompetencia ? "PeriodoCompetencia" : "PeriodoEmissao"),
                    ElementoProviderAbrasfV2(p1 + "DataInicial", DataProviderAbrasfV2(i.DataInicial)) +
                        ElementoProviderAbrasfV2(p1 + "DataFinal", DataProviderAbrasfV2(i.DataFinal)));
  return xml;
}

}  // namespace

void TRUViNFSeProviderABRASFv2::PrepararConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) {
  const TDocElement& d = ConfigMsgDados().ConsultarNFSeServicoPrestado;
  const TNamespacesMensagem ns = RegraNamespaces(ConfigMsgDados(), d, d.xmlns);
  r.Metodo = tmConsultarNFSeServicoPrestado;
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  TNFSeParamsResponse p;
  Grupo(p, ns);
  p.Xml = NumeroEPeriodo(i, ns.Prefixo);
  if (!i.CNPJTomador.empty())
    p.Xml += Pessoa(*this, ns.Prefixo + "Tomador", i.CNPJTomador, i.IMTomador, ns.Prefixo2);
  if (!i.CNPJInter.empty())
    p.Xml += Pessoa(*this, ns.Prefixo + "Intermediario", i.CNPJInter, i.IMInter, ns.Prefixo2);
  GerarMsgDadosConsultaNFSeServicoPrestado(r, p);
}

void TRUViNFSeProviderABRASFv2::PrepararConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) {
  const TDocElement& d = ConfigMsgDados().ConsultarNFSeServicoTomado;
  const TNamespacesMensagem ns = RegraNamespaces(ConfigMsgDados(), d, d.xmlns);
  r.Metodo = tmConsultarNFSeServicoTomado;
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  TNFSeParamsResponse p;
  Grupo(p, ns);
  p.Xml = NumeroEPeriodo(i, ns.Prefixo);
  if (!i.CNPJPrestador.empty())
    p.Xml += Pessoa(*this, ns.Prefixo + "Prestador", i.CNPJPrestador, i.IMPrestador, ns.Prefixo2);
  if (!i.CNPJTomador.empty())
    p.Xml += Pessoa(*this, ns.Prefixo + "Tomador", i.CNPJTomador, i.IMTomador, ns.Prefixo2);
  if (!i.CNPJInter.empty())
    p.Xml += Pessoa(*this, ns.Prefixo + "Intermediario", i.CNPJInter, i.IMInter, ns.Prefixo2);
  GerarMsgDadosConsultaNFSeServicoTomado(r, p);
}

namespace {

std::string MensagemConsulta(const std::string& raiz, const std::string& quem,
                             const std::string& emissor, const TNFSeConsultaNFSeResponse& r,
                             const TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  return "<" + p1 + raiz + p.NameSpace + ">" + ElementoProviderAbrasfV2(p1 + quem, emissor) + p.Xml +
         ElementoProviderAbrasfV2(p1 + "Pagina", std::to_string(r.InfConsultaNFSe.Pagina)) + "</" + p1 + raiz + ">";
}

}  // namespace

void TRUViNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r,
                                                                  TNFSeParamsResponse& p) {
  r.ArquivoEnvio =
      MensagemConsulta("ConsultarNfseFaixaEnvio", "Prestador", PrestadorCpfCnpj(p.Prefixo2), r, p);
}
void TRUViNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) {
  r.ArquivoEnvio = MensagemConsulta("ConsultarNfseServicoPrestadoEnvio", "Prestador",
                                    PrestadorCpfCnpj(p.Prefixo2), r, p);
}
void TRUViNFSeProviderABRASFv2::GerarMsgDadosConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r,
                                                                       TNFSeParamsResponse& p) {
  r.ArquivoEnvio = MensagemConsulta("ConsultarNfseServicoTomadoEnvio", "Consulente",
                                    PrestadorCpfCnpj(p.Prefixo2), r, p);
}

namespace {

std::string ComDoisPontos(const std::string& prefixo) {
  return prefixo.empty() ? "" : prefixo + ":";
}

}  // namespace

void TRUViNFSeProviderABRASFv2::AssinarConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r) {
  const TDocElement& d = ConfigMsgDados().ConsultarNFSePorFaixa;
  AssinarMensagem(r, ConfigAssinar().ConsultarNFSePorFaixa,
                  ComDoisPontos(ConfigMsgDados().Prefixo) + d.DocElemento, d.InfElemento,
                  d.DocElemento);
}
void TRUViNFSeProviderABRASFv2::AssinarConsultaNFSeServicoPrestado(TNFSeConsultaNFSeResponse& r) {
  const TDocElement& d = ConfigMsgDados().ConsultarNFSeServicoPrestado;
  AssinarMensagem(r, ConfigAssinar().ConsultarNFSeServicoPrestado,
                  ComDoisPontos(ConfigMsgDados().Prefixo) + d.DocElemento, d.InfElemento,
                  d.DocElemento);
}
void TRUViNFSeProviderABRASFv2::AssinarConsultaNFSeServicoTomado(TNFSeConsultaNFSeResponse& r) {
  const TDocElement& d = ConfigMsgDados().ConsultarNFSeServicoTomado;
  AssinarMensagem(r, ConfigAssinar().ConsultarNFSeServicoTomado,
                  ComDoisPontos(ConfigMsgDados().Prefixo) + d.DocElemento, d.InfElemento,
                  d.DocElemento);
}

// ---- Cancellation --------------------------------------------------------------------------

void TRUViNFSeProviderABRASFv2::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) {
    AdicionarErro(r, "X108", "Número da NFSe não informado.");
    return;
  }
  if (c.CodCancelamento.empty()) {
    AdicionarErro(r, "X109", "Código de Cancelamento não informado.");
    return;
  }
  const TConfigMsgDados& m = ConfigMsgDados();
  const TDocElement& d = m.CancelarNFSe;
  const TNamespacesMensagem ns = RegraNamespaces(m, d, d.xmlns);
  TNFSeParamsResponse p;
  p.Prefixo = ns.Prefixo;
  p.Prefixo2 = ns.Prefixo2;
  p.NameSpace = ns.NameSpace;
  if (!d.xmlns.empty())
    p.NameSpace2 = m.Prefixo.empty() ? " xmlns=\"" + d.xmlns + "\""
                                     : " xmlns:" + m.Prefixo + "=\"" + d.xmlns + "\"";
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  p.IdAttr = MontarIdCancelamento(rtl::UpperCase(rtl::OnlyAlphaNum(e.CNPJ)),
                                  rtl::OnlyNumber(e.InscMun), EscaparValorXml(c.NumeroNFSe));
  const TConfigGeral& g = ConfigGeral();
  if (g.CancPreencherSerieNfse) {
    if (c.SerieNFSe.empty()) {
      AdicionarErro(r, "X112", "Série da NFSe não informada.");
      return;
    }
    p.Serie = ElementoProviderAbrasfV2(ns.Prefixo2 + "Serie", EscaparValorXml(rtl::Trim(c.SerieNFSe)));
  }
  if (g.CancPreencherMotivo) {
    if (c.MotCancelamento.empty()) {
      AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
      return;
    }
    p.Motivo =
        ElementoProviderAbrasfV2(ns.Prefixo + "MotivoCancelamento", EscaparValorXml(rtl::Trim(c.MotCancelamento)));
  }
  if (g.CancPreencherCodVerificacao) {
    if (c.CodVerificacao.empty()) {
      AdicionarErro(r, "X117", "Código de Verificação/Validação não informado.");
      return;
    }
    p.CodigoVerificacao =
        ElementoProviderAbrasfV2(ns.Prefixo + "CodigoVerificacao", EscaparValorXml(rtl::Trim(c.CodVerificacao)));
  }
  GerarMsgDadosCancelaNFSe(r, p);
}

void TRUViNFSeProviderABRASFv2::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                         TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  const std::string& p2 = p.Prefixo2;
  const TInfCancelamento& c = r.InfCancelamento;
  const std::string ident =
      ElementoProviderAbrasfV2(p2 + "Numero", EscaparValorXml(c.NumeroNFSe)) + p.Serie + PrestadorCpfCnpj(p2) +
      ElementoProviderAbrasfV2(p2 + "CodigoMunicipio", std::to_string(c.CodMunicipio)) + p.CodigoVerificacao;
  r.ArquivoEnvio = "<" + p1 + "CancelarNfseEnvio" + p.NameSpace + "><" + p2 + "Pedido><" + p2 +
                   "InfPedidoCancelamento" + p.IdAttr + p.NameSpace2 + ">" +
                   ElementoProviderAbrasfV2(p2 + "IdentificacaoNfse", ident) +
                   ElementoProviderAbrasfV2(p2 + "CodigoCancelamento", EscaparValorXml(c.CodCancelamento)) +
                   p.Motivo + "</" + p2 + "InfPedidoCancelamento></" + p2 + "Pedido></" + p1 +
                   "CancelarNfseEnvio>";
}

// ---- Substitution --------------------------------------------------------------------------

void TRUViNFSeProviderABRASFv2::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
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

  const TDocElement& d = ConfigMsgDados().SubstituirNFSe;
  const TNamespacesMensagem ns = RegraNamespaces(ConfigMsgDados(), d, d.xmlns);
  TNotaFiscal& nota = notas.Items(0);
  TNFSeParamsResponse p;
  p.Xml = RpsParaLote(nota, ConfigAssinar().RpsSubstituirNFSe, ns.Prefixo2);
  p.TagEnvio = d.DocElemento;
  p.Prefixo = ns.Prefixo;
  p.Prefixo2 = ns.Prefixo2;
  p.NameSpace = ns.NameSpace;
  const std::string& id = ConfigGeral().Identificador;
  if (!id.empty())
    p.IdAttr = " " + id + "=\"Sub_" + rtl::OnlyNumber(nota.NFSe().IdentificacaoRps.Numero) + "\"";
  GerarMsgDadosSubstituiNFSe(r, p);
}

void TRUViNFSeProviderABRASFv2::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r,
                                                           TNFSeParamsResponse& p) {
  const std::string raiz = p.Prefixo + p.TagEnvio;
  r.ArquivoEnvio = "<" + raiz + p.NameSpace + "><" + p.Prefixo + "SubstituicaoNfse" + p.IdAttr +
                   ">" + r.PedCanc + p.Xml + "</" + p.Prefixo + "SubstituicaoNfse></" + raiz + ">";
}

}  // namespace nfse
