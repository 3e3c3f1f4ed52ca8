#include "fiscal/nfse/provider/nfsex_provider_abrasf_v1.h"

#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using abrasf::AdicionarErro;
using abrasf::Atributo;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::kNaoImplementado;
using abrasf::LerRetorno;
using abrasf::PrimeiroFilho;
using abrasf::Texto;
using dfe::TRUViXmlNode;

namespace {

constexpr const char* kListaProviderAbrasfV1 = "ListaMensagemRetorno";
constexpr const char* kMensagemProviderAbrasfV1 = "MensagemRetorno";

std::string ElementoProviderAbrasfV1(const std::string& tag, const std::string& conteudo) {
  return "<" + tag + ">" + conteudo + "</" + tag + ">";
}

void SemListaProviderAbrasfV1(TNFSeWebserviceResponse& r) {
  AdicionarErro(r, "X202", "Lista de NFSe não encontrada! (ListaNfse)");
}
void SemNFSeProviderAbrasfV1(TNFSeWebserviceResponse& r) {
  AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
}

bool Verdadeiro(const std::string& texto) {
  const std::string t = rtl::LowerCase(rtl::Trim(texto));
  return t == "true" || t == "1" || t == "sim" || t == "s";
}

void Registro(TNFSeParamsResponse& p, const TNamespacesMensagem& ns) {
  p.Prefixo = ns.Prefixo;
  p.Prefixo2 = ns.Prefixo2;
  p.NameSpace = ns.NameSpace;
}

}  // namespace

void TRUViNFSeProviderABRASFv1::DefinirConfiguracao() {
  TRUViNFSeXProvider::DefinirConfiguracao();
  FpFormatoDataRecebimento = dfe::tcDatHor;
  FpFormatoDataEmissao = dfe::tcDatHor;
  FpFormatoDataHora = dfe::tcDatHor;

  TConfigGeral& g = ConfigGeral();
  g.Layout = loABRASF;
  g.ModoEnvio = meLoteAssincrono;
  g.ConsultaSitLote = true;
  g.ConsultaPorFaixa = false;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarSituacao = s.ConsultarLote = true;
  s.ConsultarRps = s.ConsultarNfse = s.CancelarNfse = true;

  DefinirTodosNameSpaces(kABRASFv1Namespace);
  ConfigWebServices().VersaoDados = "1.00";
  ConfigWebServices().VersaoAtrib = "1.00";
  TConfigMsgDados& m = ConfigMsgDados();
  m.ConsultarNFSePorFaixa.InfElemento.clear();
  m.ConsultarNFSePorFaixa.DocElemento = "ConsultarNfseEnvio";
  m.DadosCabecalho = MontarCabecalho("");
}

// ---- Emission ------------------------------------------------------------------------------

void TRUViNFSeProviderABRASFv1::PrepararEmitir(TNFSeEmiteResponse& r) {
  if (r.ModoEnvio == meLoteSincrono || r.ModoEnvio == meUnitario || r.ModoEnvio == meTeste)
    AdicionarErro(r, "X001", kNaoImplementado);
  ConferirQuantidades(r, true);
  if (r.Erros.Count() > 0) return;

  const TConfigMsgDados& m = ConfigMsgDados();
  const TNamespacesMensagem ns = RegraNamespaces(m, m.LoteRps, m.LoteRps.xmlns);
  TNFSeParamsResponse p;
  Registro(p, ns);
  p.Xml = ListaRps(ConfigAssinar().Rps, ns.Prefixo2);
  p.TagEnvio = m.LoteRps.DocElemento;
  p.NameSpace2 = m.GerarNSLoteRps ? ns.NameSpace : "";
  const TConfigWebServices& ws = ConfigWebServices();
  p.Versao = ws.AtribVerLote.empty() ? "" : " " + ws.AtribVerLote + "=\"" + ws.VersaoDados + "\"";
  p.IdAttr = MontarIdLote(EscaparValorXml(r.NumeroLote));
  GerarMsgDadosEmitir(r, p);
}

void TRUViNFSeProviderABRASFv1::GerarMsgDadosEmitir(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
  const std::string raiz = p.Prefixo + p.TagEnvio;
  if (r.ModoEnvio != meLoteAssincrono) {
    r.ArquivoEnvio = "<" + raiz + p.NameSpace + ">" + p.Xml + "</" + raiz + ">";
    return;
  }
  const std::string& p2 = p.Prefixo2;
  r.ArquivoEnvio = "<" + raiz + p.NameSpace + "><" + p.Prefixo + "LoteRps" + p.NameSpace2 +
                   p.IdAttr + p.Versao + ">" +
                   ElementoProviderAbrasfV1(p2 + "NumeroLote", EscaparValorXml(r.NumeroLote)) + PrestadorCnpj(p2) +
                   ElementoProviderAbrasfV1(p2 + "QuantidadeRps", std::to_string(Owner().NotasFiscais().Count())) +
                   ElementoProviderAbrasfV1(p2 + "ListaRps", p.Xml) + "</" + p.Prefixo + "LoteRps></" + raiz + ">";
}

void TRUViNFSeProviderABRASFv1::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, kListaProviderAbrasfV1, kMensagemProviderAbrasfV1);
    r.Data = abrasf::Data(&raiz, "DataRecebimento", FpFormatoDataRecebimento);
    r.Protocolo = Texto(&raiz, "Protocolo");
  });
}

// ---- Batch situation and batch query -------------------------------------------------------

std::string TRUViNFSeProviderABRASFv1::MensagemProtocolo(const std::string& raiz,
                                                         const std::string& protocolo,
                                                         const TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  return "<" + p1 + raiz + p.NameSpace + ">" +
         ElementoProviderAbrasfV1(p1 + "Prestador", PrestadorCnpj(p.Prefixo2)) +
         ElementoProviderAbrasfV1(p1 + "Protocolo", EscaparValorXml(protocolo)) + "</" + p1 + raiz + ">";
}

void TRUViNFSeProviderABRASFv1::PrepararConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  if (r.Protocolo.empty()) {
    AdicionarErro(r, "X101", "Número do Protocolo não informado.");
    return;
  }
  const TDocElement& d = ConfigMsgDados().ConsultarSituacao;
  TNFSeParamsResponse p;
  Registro(p, RegraNamespaces(ConfigMsgDados(), d, d.xmlns));
  GerarMsgDadosConsultaSituacao(r, p);
}

void TRUViNFSeProviderABRASFv1::GerarMsgDadosConsultaSituacao(TNFSeConsultaSituacaoResponse& r,
                                                              TNFSeParamsResponse& p) {
  r.ArquivoEnvio = MensagemProtocolo("ConsultarSituacaoLoteRpsEnvio", r.Protocolo, p);
}

void TRUViNFSeProviderABRASFv1::TratarRetornoConsultaSituacao(TNFSeConsultaSituacaoResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, kListaProviderAbrasfV1, kMensagemProviderAbrasfV1);
    r.Sucesso = r.Erros.Count() == 0;
    r.NumeroLote = Texto(&raiz, "NumeroLote");
    r.Situacao = Texto(&raiz, "Situacao");
    if (!r.Sucesso) r.Situacao = "3";
    IRUViNFSeXProvider& prov = *Owner().Provider();
    bool ok = false;
    r.DescSituacao = prov.SituacaoLoteRpsToDescr(prov.StrToSituacaoLoteRps(ok, r.Situacao));
  });
}

void TRUViNFSeProviderABRASFv1::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.Protocolo.empty()) {
    AdicionarErro(r, "X101", "Número do Protocolo não informado.");
    return;
  }
  const TDocElement& d = ConfigMsgDados().ConsultarLote;
  TNFSeParamsResponse p;
  Registro(p, RegraNamespaces(ConfigMsgDados(), d, d.xmlns));
  GerarMsgDadosConsultaLoteRps(r, p);
}

void TRUViNFSeProviderABRASFv1::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                                             TNFSeParamsResponse& p) {
  r.ArquivoEnvio = MensagemProtocolo("ConsultarLoteRpsEnvio", r.Protocolo, p);
}

std::vector<const TRUViXmlNode*> TRUViNFSeProviderABRASFv1::NotasDaLista(
    const TRUViXmlNode* lista) {
  std::vector<TRUViXmlNode*> itens = Filhos(lista, "CompNfse");
  if (itens.empty()) itens = Filhos(lista, "ComplNfse");
  std::vector<const TRUViXmlNode*> notas;
  for (const TRUViXmlNode* item : itens) {
    const std::vector<TRUViXmlNode*> internas = Filhos(item, "tcCompNfse");
    if (internas.empty())
      notas.push_back(item);
    else
      notas.insert(notas.end(), internas.begin(), internas.end());
  }
  return notas;
}

void TRUViNFSeProviderABRASFv1::TratarRetornoConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (!r.ArquivoRetorno.empty()) r.Situacao = "3";
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, kListaProviderAbrasfV1, kMensagemProviderAbrasfV1);
    r.Sucesso = r.Erros.Count() == 0;
    if (!r.Sucesso) return;
    r.Situacao = Texto(&raiz, "SituacaoLoteRps");
    const TRUViXmlNode* lista = Filho(&raiz, "ListaNfse");
    if (lista == nullptr) return SemListaProviderAbrasfV1(r);
    const std::vector<const TRUViXmlNode*> notas = NotasDaLista(lista);
    if (notas.empty()) return SemNFSeProviderAbrasfV1(r);
    for (const TRUViXmlNode* t : notas) {
      LerConfirmacaoCancelamento(t, r);
      LerConfirmacaoSubstituicao(t, r);
      if (!ProcessarCompNfse(Filho(t, "Nfse"), t, r)) return SemNFSeProviderAbrasfV1(r);
      r.Situacao = "4";
    }
  });
}

// ---- Query by RPS --------------------------------------------------------------------------

void TRUViNFSeProviderABRASFv1::PrepararConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) {
  if (r.NumeroRps.empty()) {
    AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
    return;
  }
  const TDocElement& d = ConfigMsgDados().ConsultarNFSeRps;
  TNFSeParamsResponse p;
  Registro(p, RegraNamespaces(ConfigMsgDados(), d, d.xmlns));
  p.TagEnvio = d.DocElemento;
  GerarMsgDadosConsultaNFSeporRps(r, p);
}

void TRUViNFSeProviderABRASFv1::GerarMsgDadosConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r,
                                                                TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  const std::string& p2 = p.Prefixo2;
  const std::string raiz = p1 + p.TagEnvio;
  r.ArquivoEnvio =
      "<" + raiz + p.NameSpace + ">" +
      ElementoProviderAbrasfV1(p1 + "IdentificacaoRps", ElementoProviderAbrasfV1(p2 + "Numero", EscaparValorXml(r.NumeroRps)) +
                                            ElementoProviderAbrasfV1(p2 + "Serie", EscaparValorXml(r.SerieRps)) +
                                            ElementoProviderAbrasfV1(p2 + "Tipo", EscaparValorXml(r.TipoRps))) +
      ElementoProviderAbrasfV1(p1 + "Prestador", PrestadorCnpj(p2)) + "</" + raiz + ">";
}

void TRUViNFSeProviderABRASFv1::TratarRetornoConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r) {
  Owner().NotasFiscais().Clear();
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, kListaProviderAbrasfV1, kMensagemProviderAbrasfV1);
    r.Sucesso = r.Erros.Count() == 0;
    if (!r.Sucesso) return;
    const TRUViXmlNode* c = PrimeiroFilho(&raiz, {"CompNfse", "ComplNfse"});
    if (c == nullptr) return SemNFSeProviderAbrasfV1(r);
    const TRUViXmlNode* t = Filho(c, "tcCompNfse");
    if (t == nullptr) t = c;
    LerConfirmacaoCancelamento(t, r);
    LerConfirmacaoSubstituicao(t, r);
    const TRUViXmlNode* inf = Filho(Filho(t, "Nfse"), "InfNfse");
    if (inf == nullptr) return;
    r.idNota = Atributo(inf, "Id");
    r.NumeroNota = Texto(inf, "Numero");
    r.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
    r.Data = abrasf::Data(inf, "DataEmissao", FpFormatoDataEmissao);
    CarregarESalvar(Owner().NotasFiscais().FindByNFSe(r.NumeroNota), *c);
  });
}

// ---- NFS-e query ---------------------------------------------------------------------------

void TRUViNFSeProviderABRASFv1::PrepararConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  switch (i.tpConsulta) {
    case tcPorFaixa:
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
    default:
      r.Metodo = tmConsultarNFSe;
      break;
  }
  if (i.tpConsulta != tcPorNumero && i.tpConsulta != tcPorPeriodo) {
    AdicionarErro(r, "X001", kNaoImplementado);
    return;
  }
  const TDocElement& d = ConfigMsgDados().ConsultarNFSe;
  const TNamespacesMensagem ns = RegraNamespaces(ConfigMsgDados(), d, d.xmlns);
  const std::string& p1 = ns.Prefixo;
  const std::string& p2 = ns.Prefixo2;
  TNFSeParamsResponse p;
  Registro(p, ns);
  p.TagEnvio = d.DocElemento;
  const std::string numero = rtl::OnlyNumber(i.NumeroIniNFSe);
  if (!numero.empty()) p.Xml += ElementoProviderAbrasfV1(p1 + "NumeroNfse", numero);
  if (i.DataInicial > 0 && i.DataFinal > 0)
    p.Xml +=
        ElementoProviderAbrasfV1(p1 + "PeriodoEmissao",
                 ElementoProviderAbrasfV1(p1 + "DataInicial", rtl::FormatDateTime("yyyy-mm-dd", i.DataInicial)) +
                     ElementoProviderAbrasfV1(p1 + "DataFinal", rtl::FormatDateTime("yyyy-mm-dd", i.DataFinal)));
  const auto documento = [&](const std::string& cnpj, const std::string& im) {
    return ElementoProviderAbrasfV1(p2 + "CpfCnpj", MontarTagCpfCnpj(cnpj, p2)) +
           MontarTagInscricaoMunicipal(im, p2);
  };
  if (!i.CNPJTomador.empty())
    p.Xml += ElementoProviderAbrasfV1(p1 + "Tomador", documento(i.CNPJTomador, i.IMTomador));
  if (!i.CNPJInter.empty())
    p.Xml += ElementoProviderAbrasfV1(
        p1 + "IntermediarioServico",
        (i.RazaoInter.empty() ? "" : ElementoProviderAbrasfV1(p2 + "RazaoSocial", EscaparValorXml(i.RazaoInter))) +
            documento(i.CNPJInter, i.IMInter));
  GerarMsgDadosConsultaNFSe(r, p);
}

void TRUViNFSeProviderABRASFv1::GerarMsgDadosConsultaNFSe(TNFSeConsultaNFSeResponse& r,
                                                          TNFSeParamsResponse& p) {
  const std::string raiz = p.Prefixo + p.TagEnvio;
  r.ArquivoEnvio = "<" + raiz + p.NameSpace + ">" +
                   ElementoProviderAbrasfV1(p.Prefixo + "Prestador", PrestadorCnpj(p.Prefixo2)) + p.Xml + "</" +
                   raiz + ">";
}

void TRUViNFSeProviderABRASFv1::TratarRetornoConsultaNFSe(TNFSeConsultaNFSeResponse& r) {
  Owner().NotasFiscais().Clear();
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, kListaProviderAbrasfV1, kMensagemProviderAbrasfV1);
    const TRUViXmlNode* lista = Filho(&raiz, "ListaNfse");
    if (lista == nullptr) return SemListaProviderAbrasfV1(r);
    const std::vector<const TRUViXmlNode*> notas = NotasDaLista(lista);
    if (notas.empty()) return SemNFSeProviderAbrasfV1(r);
    for (const TRUViXmlNode* t : notas) {
      LerConfirmacaoCancelamento(t, r);
      LerConfirmacaoSubstituicao(t, r);
      if (!ProcessarCompNfse(Filho(t, "Nfse"), t, r)) return SemNFSeProviderAbrasfV1(r);
      r.Situacao = "4";
    }
  });
}

// ---- Returned notes ------------------------------------------------------------------------

bool TRUViNFSeProviderABRASFv1::ProcessarCompNfse(const TRUViXmlNode* nfse,
                                                  const TRUViXmlNode* comp,
                                                  TNFSeWebserviceResponse& r,
                                                  std::string& codigoVerificacao) {
  const TRUViXmlNode* inf = Filho(nfse, "InfNfse");
  if (inf == nullptr || comp == nullptr) return false;
  const TRUViXmlNode* ident = Filho(inf, "IdentificacaoRps");
  TNFSeResumoCollectionItem& resumo = r.Resumos.New();
  resumo.NumeroNota = Texto(inf, "Numero");
  resumo.CodigoVerificacao = Texto(inf, "CodigoVerificacao");
  resumo.NumeroRps = Texto(ident, "Numero");
  resumo.SerieRps = Texto(ident, "Serie");
  r.NumeroNota = resumo.NumeroNota;
  codigoVerificacao = resumo.CodigoVerificacao;
  r.NumeroRps = resumo.NumeroRps;
  r.SerieRps = resumo.SerieRps;
  TNotasFiscais& notas = Owner().NotasFiscais();
  TNotaFiscal* nota = rtl::StrToIntDef(resumo.NumeroRps, 0) >= 1
                          ? notas.FindByRps(resumo.NumeroRps)
                          : notas.FindByNFSe(resumo.NumeroNota);
  resumo.NomeArq = CarregarESalvar(nota, *comp).NomeArq;
  return true;
}

bool TRUViNFSeProviderABRASFv1::ProcessarCompNfse(const TRUViXmlNode* nfse,
                                                  const TRUViXmlNode* comp,
                                                  TNFSeConsultaLoteRpsResponse& r) {
  return ProcessarCompNfse(nfse, comp, r, r.CodigoVerificacao);
}

bool TRUViNFSeProviderABRASFv1::ProcessarCompNfse(const TRUViXmlNode* nfse,
                                                  const TRUViXmlNode* comp,
                                                  TNFSeConsultaNFSeResponse& r) {
  return ProcessarCompNfse(nfse, comp, r, r.CodigoVerificacao);
}

void TRUViNFSeProviderABRASFv1::LerConfirmacaoCancelamento(const TRUViXmlNode* comp,
                                                           TNFSeWebserviceResponse& r) {
  const TRUViXmlNode* canc = Filho(comp, "NfseCancelamento");
  if (canc == nullptr) return;
  const TRUViXmlNode* conf = PrimeiroFilho(canc, {"Confirmacao", "ConfirmacaoCancelamento"});
  if (const TRUViXmlNode* inf = Filho(conf, "InfConfirmacaoCancelamento")) {
    r.DataCanc = abrasf::Data(inf, "DataHora", FpFormatoDataHora);
    if (r.DataCanc == 0) r.DataCanc = abrasf::Data(inf, "DataHoraCancelamento", FpFormatoDataHora);
    r.SucessoCanc = Verdadeiro(Texto(inf, "Sucesso"));
  }
  r.DescSituacao.clear();
  if (r.DataCanc > 0 && r.SucessoCanc) r.DescSituacao = "Nota Cancelada";
}

void TRUViNFSeProviderABRASFv1::LerMensagensRetorno(const TRUViXmlNode* e,
                                                    TNFSeWebserviceResponse& r,
                                                    const std::string& lista,
                                                    const std::string& mensagem) {
  if (e == nullptr) return;
  const TRUViXmlNode* l = Filho(e, lista);
  if (l == nullptr) l = PrimeiroFilho(e, {"ListaMensagemRetornoLote", "Listamensagemretorno"});
  const TRUViXmlNode* origem = l != nullptr ? l : e;
  std::vector<TRUViXmlNode*> itens = Filhos(origem, mensagem);
  if (itens.empty()) itens = Filhos(origem, "tcMensagemRetorno");
  for (const TRUViXmlNode* i : itens)
    if (!Texto(i, "Mensagem").empty())
      AdicionarErro(r, Texto(i, "Codigo"), Texto(i, "Mensagem"), Texto(i, "Correcao"));
}

// ---- Cancellation --------------------------------------------------------------------------

void TRUViNFSeProviderABRASFv1::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  if (c.NumeroNFSe.empty()) {
    AdicionarErro(r, "X108", "Número da NFSe não informado.");
    return;
  }
  if (c.CodCancelamento.empty()) {
    AdicionarErro(r, "X109", "Código de Cancelamento não informado.");
    return;
  }
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  TNFSeParamsResponse p;
  p.IdAttr = MontarIdCancelamento(rtl::UpperCase(rtl::OnlyAlphaNum(e.CNPJ)),
                                  rtl::OnlyNumber(e.InscMun), EscaparValorXml(c.NumeroNFSe));
  const TDocElement& d = ConfigMsgDados().CancelarNFSe;
  Registro(p, RegraNamespaces(ConfigMsgDados(), d, d.xmlns));
  if (ConfigGeral().CancPreencherMotivo) {
    if (c.MotCancelamento.empty()) {
      AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
      return;
    }
    p.Motivo =
        ElementoProviderAbrasfV1(p.Prefixo2 + "MotivoCancelamento", EscaparValorXml(rtl::Trim(c.MotCancelamento)));
  }
  GerarMsgDadosCancelaNFSe(r, p);
}

void TRUViNFSeProviderABRASFv1::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                         TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  const std::string& p2 = p.Prefixo2;
  const TInfCancelamento& c = r.InfCancelamento;
  const std::string ident =
      ElementoProviderAbrasfV1(p2 + "Numero", EscaparValorXml(c.NumeroNFSe)) + PrestadorCnpj(p2) +
      ElementoProviderAbrasfV1(p2 + "CodigoMunicipio", EscaparValorXml(ConfigGeral().CodIBGE));
  r.ArquivoEnvio =
      "<" + p1 + "CancelarNfseEnvio" + p.NameSpace + "><" + p1 + "Pedido><" + p2 +
      "InfPedidoCancelamento" + p.IdAttr + ">" + ElementoProviderAbrasfV1(p2 + "IdentificacaoNfse", ident) +
      ElementoProviderAbrasfV1(p2 + "CodigoCancelamento", EscaparValorXml(c.CodCancelamento)) + p.Motivo + "</" +
      p2 + "InfPedidoCancelamento></" + p1 + "Pedido></" + p1 + "CancelarNfseEnvio>";
}

void TRUViNFSeProviderABRASFv1::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  TRetCancelamento& ret = r.RetCancelamento;
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, kListaProviderAbrasfV1, kMensagemProviderAbrasfV1);
    const TRUViXmlNode* retorno = PrimeiroFilho(&raiz, {"Cancelamento", "RetCancelamento"});
    if (retorno == nullptr) {
      AdicionarErro(r, "X209", "Retorno do Cancelamento não encontrado.");
      return;
    }
    if (const TRUViXmlNode* c = Filho(retorno, "NfseCancelamento")) retorno = c;
    const TRUViXmlNode* conf = Filho(retorno, "Confirmacao");
    if (conf == nullptr) {
      AdicionarErro(r, "X204", "Confirmação do Cancelamento não encontrada.");
      return;
    }
    ret.DataHora = abrasf::Data(conf, "DataHoraCancelamento", FpFormatoDataHora);
    if (ret.DataHora == 0) ret.DataHora = abrasf::Data(conf, "DataHora", FpFormatoDataHora);
    ret.Situacao = ret.DataHora > 0 ? "Cancelado" : "";

    const TRUViXmlNode* inf = Filho(Filho(conf, "Pedido"), "InfPedidoCancelamento");
    if (inf == nullptr) return;
    ret.Pedido.InfID.ID = Atributo(inf, NomeAtributoId());
    ret.Pedido.CodigoCancelamento = Texto(inf, "CodigoCancelamento");
    const TRUViXmlNode* ident = Filho(inf, "IdentificacaoNfse");
    if (ident == nullptr) return;
    TIdentificacaoNfse& i = ret.Pedido.IdentificacaoNfse;
    i.Numero = Texto(ident, "Numero");
    i.Cnpj = Texto(ident, "Cnpj");
    i.InscricaoMunicipal = Texto(ident, "InscricaoMunicipal");
    i.CodigoMunicipio = Texto(ident, "CodigoMunicipio");

    const TRUViXmlNode* infConf = Filho(conf, "InfConfirmacaoCancelamento");
    if (infConf == nullptr) return;
    ret.Sucesso = Texto(infConf, "Sucesso");
    ret.DataHora = abrasf::Data(infConf, "DataHora", FpFormatoDataHora);
    if (ret.DataHora > 0) {
      ret.Situacao = "Cancelado";
      const std::string id =
          ret.Pedido.InfID.ID.empty() ? r.InfCancelamento.NumeroNFSe : ret.Pedido.InfID.ID;
      r.PathNome =
          SalvarCancelamento(id, abrasf::DocumentoCancelamento(r.ArquivoEnvio, r.ArquivoRetorno,
                                                               "InfConfirmacaoCancelamento"));
    } else {
      ret.Situacao.clear();
    }
  });
}

// ---- Substitution: not served --------------------------------------------------------------

void TRUViNFSeProviderABRASFv1::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  AdicionarErro(r, "X001", kNaoImplementado);
  Recusar("Preparar Substituir NFSe");
}
void TRUViNFSeProviderABRASFv1::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse&,
                                                           TNFSeParamsResponse&) {
  Recusar("Gerar MSG Dados Substituir NFSe");
}
void TRUViNFSeProviderABRASFv1::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse&) {
  Recusar("Tratar Retorno Substitui NFSe");
}

}  // namespace nfse
