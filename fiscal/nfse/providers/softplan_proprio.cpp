#include "fiscal/nfse/providers/softplan_proprio.h"

#include "fiscal/core/dfe_http.h"
#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/json.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::TRUViXmlNode;
using abrasf::AdicionarErro;
using abrasf::Texto;

namespace {

constexpr const char* kErroConexao = "Erro de Conexão: ";

rtl::TDateTime DataIso(const std::string& texto) {
  rtl::TDateTime d = 0;
  return rtl::TryISO8601ToDate(texto, d) ? d : 0;
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

bool TNFSeW_SoftPlan::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  TNFSe& n = NFSe();
  n.InfID.ID = n.IdentificacaoRps.Numero;
  const bool substituta = !n.NfseSubstituida.empty();
  Document().SetRoot(
      CriarElemento(substituta ? "xmlProcessamentoNfpseSubstituta" : "xmlProcessamentoNfpse"));
  TRUViXmlNode& r = *Document().Root();
  const TValores& v = n.Servico.Valores;
  const TEndereco& e = n.Tomador.Endereco;
  const auto texto = [&](const char* tag, int min, int max, const std::string& valor,
                         int ocorrencias = 1) {
    Campo(r, dfe::tcStr, "#1", tag, min, max, ocorrencias, valor);
  };
  const auto valor = [&](const char* tag, double x) {
    Campo(r, dfe::tcDe2, "#1", tag, 1, 15, 1, x);
  };

  texto("bairroTomador", 0, 60, e.Bairro);
  if (!substituta) {
    valor("baseCalculo", v.BaseCalculo);
    texto("cfps", 4, 4, n.Servico.CFPS);
    texto("codigoMunicipioTomador", 7, 7, e.CodigoMunicipio, 0);
  }
  texto("codigoPostalTomador", 8, 8, e.CEP);
  texto("complementoEnderecoTomador", 1, 30, e.Complemento, 0);
  texto("dadosAdicionais", 0, 600, n.OutrasInformacoes, 0);
  if (!substituta) Campo(r, dfe::tcDat, "#1", "dataEmissao", 10, 10, 1, n.DataEmissao);
  texto("emailTomador", 6, 500, n.Tomador.Contato.Email);
  texto("identificacao", 1, 10, n.InfID.ID);
  if (!substituta)
    texto("identificacaoTomador", 0, 20, rtl::OnlyNumber(n.Tomador.IdentificacaoTomador.CpfCnpj));
  texto("inscricaoMunicipalTomador", 0, 30, n.Tomador.IdentificacaoTomador.InscricaoMunicipal, 0);
  GerarItens(r, substituta);
  texto("logradouroTomador", 0, 60, e.Endereco);
  if (!substituta) texto("nomeMunicipioTomador", 0, 60, e.xMunicipio, 0);
  texto("numeroAEDF", 6, 7, ChaveAutoriz);
  texto("numeroEnderecoTomador", 0, 9, e.Numero, 0);
  if (substituta)
    Campo(r, dfe::tcInt, "#1", "nuNotaFiscal", 0, 9, 1, rtl::StrToIntDef(n.NfseSubstituida, 0));
  else
    Campo(r, dfe::tcInt, "#1", "paisTomador", 0, 9, 0, e.CodigoPais);
  texto("razaoSocialTomador", 0, 80, n.Tomador.RazaoSocial);
  texto("telefoneTomador", 0, 10, rtl::OnlyNumber(n.Tomador.Contato.Telefone), 0);
  if (!substituta) {
    texto("ufTomador", 2, 2, e.UF, 0);
    valor("valorISSQN", v.ValorIss);
    valor("valorTotalServicos", v.ValorServicos);
  }
  return true;
}

void TNFSeW_SoftPlan::GerarItens(TRUViXmlNode& raiz, bool substituta) {
  TRUViXmlNode& itens = *raiz.AppendChild(CriarElemento("itensServico"));
  const TItemServicoCollection& lista = NFSe().Servico.ItemServico;
  for (int i = 0; i < lista.Count(); ++i) {
    const TItemServicoCollectionItem& it = lista.Items(i);
    TRUViXmlNode& x = *itens.AppendChild(CriarElemento("itemServico"));
    const auto valor = [&](const char* tag, double v) {
      Campo(x, dfe::tcDe4, "#1", tag, 1, 15, 1, v);
    };
    if (substituta) {
      Campo(x, dfe::tcStr, "#1", "descricaoServico", 0, 1500, 1, it.Descricao);
      continue;
    }
    // The rate travels as a fraction of one.
    Campo(x, dfe::tcDe4, "#1", "aliquota", 1, 6, 1, it.Aliquota / 100);
    valor("baseCalculo", it.BaseCalculo);
    Campo(x, dfe::tcStr, "#1", "cst", 1, 5, 1, it.CodServ);
    Campo(x, dfe::tcStr, "#1", "descricaoServico", 0, 1500, 1, it.Descricao);
    Campo(x, dfe::tcStr, "#1", "idCNAE", 0, 5, 1, it.idCnae.empty() ? it.CodigoCnae : it.idCnae);
    Campo(x, dfe::tcDe2, "#1", "quantidade", 1, 8, 1, it.Quantidade);
    valor("valorTotal", it.ValorTotal);
    valor("valorUnitario", it.ValorUnitario);
  }
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_SoftPlan::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  // The root names the kind: a word inside a text must not turn an RPS into an NFS-e.
  tpXML = TipoPelaRaiz(raiz, {}, {"xmlNfpse"}, false);
  NFSe().tpXML = tpXML;
  if (tpXML == txmlNFSe)
    LerXmlNfse(raiz);
  else
    LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return true;
}

void TNFSeR_SoftPlan::LerTomador(const TRUViXmlNode& raiz) {
  TNFSe& n = NFSe();
  TEndereco& e = n.Tomador.Endereco;
  n.IdentificacaoRps.Numero = Texto(&raiz, "identificacao");
  n.Tomador.IdentificacaoTomador.CpfCnpj = Texto(&raiz, "identificacaoTomador");
  n.Tomador.IdentificacaoTomador.InscricaoMunicipal = Texto(&raiz, "inscricaoMunicipalTomador");
  n.Tomador.RazaoSocial = Texto(&raiz, "razaoSocialTomador");
  e.Endereco = Texto(&raiz, "logradouroTomador");
  e.Numero = Texto(&raiz, "numeroEnderecoTomador");
  e.Complemento = Texto(&raiz, "complementoEnderecoTomador");
  e.Bairro = Texto(&raiz, "bairroTomador");
  e.CodigoMunicipio = Texto(&raiz, "codigoMunicipioTomador");
  e.xMunicipio = Texto(&raiz, "nomeMunicipioTomador");
  e.CEP = Texto(&raiz, "codigoPostalTomador");
  e.UF = Texto(&raiz, "ufTomador");
  n.Tomador.Contato.Email = Texto(&raiz, "emailTomador");
  n.Tomador.Contato.Telefone = Texto(&raiz, "telefoneTomador");
  TValores& v = n.Servico.Valores;
  v.BaseCalculo = Decimal(&raiz, "baseCalculo");
  v.ValorIss = Decimal(&raiz, "valorISSQN");
  v.ValorServicos = Decimal(&raiz, "valorTotalServicos");
  n.DataEmissao = DataHora(&raiz, "dataEmissao", dfe::tcDat);
  n.OutrasInformacoes = ComQuebras(Texto(&raiz, "dadosAdicionais"));
  LerItens(raiz);
}

void TNFSeR_SoftPlan::LerXmlNfse(const TRUViXmlNode& raiz) {
  TNFSe& n = NFSe();
  LerTomador(raiz);
  n.Numero = Texto(&raiz, "numeroSerie");
  n.CodigoVerificacao = Texto(&raiz, "codigoVerificacao");
  n.NfseCancelamento.DataHora = DataHora(&raiz, "dataCancelamento", dfe::tcDat);
  n.MotivoCancelamento = Texto(&raiz, "motivoCancelamento");
  n.Servico.CFPS = Texto(&raiz, "cfps");
  n.Situacao = Inteiro(&raiz, "statusNFPSe");
  TIdentificacao& ip = n.Prestador.IdentificacaoPrestador;
  ip.CpfCnpj = Texto(&raiz, "cnpjPrestador");
  ip.InscricaoMunicipal = Texto(&raiz, "inscricaoMunicipalPrestador");
  n.Prestador.RazaoSocial = Texto(&raiz, "razaoSocialPrestador");
  TEndereco& ep = n.Prestador.Endereco;
  ep.Endereco = Texto(&raiz, "logradouroPrestador");
  ep.Bairro = Texto(&raiz, "bairroPrestador");
  ep.xMunicipio = Texto(&raiz, "nomeMunicipioPrestador");
  ep.CEP = Texto(&raiz, "codigoPostalPrestador");
  ep.UF = Texto(&raiz, "ufPrestador");
  n.Prestador.Contato.Email = Texto(&raiz, "emailPrestador");
  n.Prestador.Contato.Telefone = Texto(&raiz, "telefonePrestador");
  n.Tomador.Endereco.CodigoPais = Inteiro(&raiz, "paisTomador");
  n.Producao = Texto(&raiz, "homologacao") == "true" ? snNao : snSim;
  TValores& v = n.Servico.Valores;
  v.ValorIssRetido = v.ValorIss;
  v.ValorLiquidoNfse = v.ValorServicos - v.ValorIssRetido;
  v.ValorTotalNotaFiscal = v.ValorServicos;
  LerCampoLink();
}

void TNFSeR_SoftPlan::LerXmlRps(const TRUViXmlNode& raiz) {
  TNFSe& n = NFSe();
  LerTomador(raiz);
  n.Servico.CodigoCnae = Texto(&raiz, "cfps");
  n.Tomador.Endereco.xPais = Texto(&raiz, "paisTomador");
}

void TNFSeR_SoftPlan::LerItens(const TRUViXmlNode& raiz) {
  const TRUViXmlNode* itens = Filho(&raiz, "itensServico");
  if (itens == nullptr) return;
  TItemServicoCollection& lista = NFSe().Servico.ItemServico;
  lista.Clear();
  for (const TRUViXmlNode* x : abrasf::Filhos(itens, "itemServico")) {
    TItemServicoCollectionItem& it = lista.New();
    it.Aliquota = Decimal(x, "aliquota", dfe::tcDe4);
    it.BaseCalculo = Decimal(x, "baseCalculo", dfe::tcDe4);
    it.CodigoCnae = Texto(x, "codigoCNAE");
    it.CodServ = Texto(x, "cst");
    it.Descricao = ComQuebras("(" + it.CodigoCnae + " - " + Texto(x, "descricaoCNAE") + ")" +
                              QuebradeLinha + Texto(x, "descricaoServico"));
    it.idCnae = Texto(x, "idCNAE");
    it.Quantidade = Decimal(x, "quantidade");
    it.ValorTotal = Decimal(x, "valorTotal", dfe::tcDe4);
    it.ValorUnitario = Decimal(x, "valorUnitario", dfe::tcDe4);
  }
}

// ---- Client ---------------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceSoftPlan::Chamar(TMetodo metodo, const std::string& aMSG) {
  fpMetodo_ = metodo;
  SetMsgOrig(aMSG);
  return Executar("", aMSG, {}, {});
}

std::string TRUViNFSeXWebserviceSoftPlan::GerarNFSe(const std::string&, const std::string& m) {
  return Chamar(tmGerar, m);
}
std::string TRUViNFSeXWebserviceSoftPlan::ConsultarNFSe(const std::string&, const std::string& m) {
  return Chamar(tmConsultarNFSe, m);
}
std::string TRUViNFSeXWebserviceSoftPlan::Cancelar(const std::string&, const std::string& m) {
  return Chamar(tmCancelarNFSe, m);
}
std::string TRUViNFSeXWebserviceSoftPlan::GerarToken(const std::string&, const std::string& m) {
  return Chamar(tmGerarToken, m);
}
std::string TRUViNFSeXWebserviceSoftPlan::ConsultarDFe(const std::string&, const std::string& m) {
  return Chamar(tmConsultarDFe, m);
}
std::string TRUViNFSeXWebserviceSoftPlan::SubstituirNFSe(const std::string&,
                                                         const std::string& m) {
  return Chamar(tmSubstituirNFSe, m);
}

void TRUViNFSeXWebserviceSoftPlan::DefinirCabecalhosHttp(dfe::THTTPHeader& headers) {
  if (fpMetodo_ == tmGerarToken) {
    const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
    headers.AddHeader("Authorization",
                      "Basic " + rtl::EncodeBase64(e.WSChaveAcesso + ":" + e.WSFraseSecr));
    return;
  }
  headers.AddHeader("Authorization", "Bearer " + Owner().WebService().GerarToken.Token);
  headers.AddHeader("Connection", "keep-alive");
  headers.AddHeader("Accept", "*/*");
}

void TRUViNFSeXWebserviceSoftPlan::SalvarEnvio(const std::string& aEnvio,
                                               const std::string& aMsg) {
  if (fpMetodo_ != tmGerarToken) return TRUViNFSeXWebserviceRest::SalvarEnvio(aEnvio, aMsg);
  const std::string grant = "grant_type=password&username=&password=&client_id=&client_secret=";
  TRUViNFSeXWebserviceRest::SalvarEnvio(grant, grant);
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderSoftPlan::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.ModoEnvio = meUnitario;
  g.ConsultaNFSe = false;
  g.Identificador.clear();
  g.DetalharServico = true;
  g.Autenticacao.RequerLogin = true;
  g.Autenticacao.RequerFraseSecreta = true;
  g.Autenticacao.RequerChaveAutorizacao = true;
  g.Autenticacao.RequerChaveAcesso = true;
  auto& s = g.ServicosDisponibilizados;
  s.EnviarUnitario = true;
  s.ConsultarNfse = true;
  s.ConsultarDFe = true;
  s.CancelarNfse = true;
  s.SubstituirNfse = true;
  s.GerarToken = true;
  g.Particularidades.PermiteTagOutrasInformacoes = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  ConfigAssinar().RpsGerarNFSe = true;
  ConfigAssinar().CancelarNFSe = true;
  TConfigMsgDados& m = ConfigMsgDados();
  m.XmlRps.InfElemento = m.XmlRps.DocElemento = "xmlProcessamentoNfpse";
  m.CancelarNFSe.InfElemento = m.CancelarNFSe.DocElemento = "xmlCancelamentoNfpse";
  m.SubstituirNFSe.InfElemento = m.SubstituirNFSe.DocElemento = "xmlProcessamentoNfpseSubstituta";
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderSoftPlan::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_SoftPlan>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderSoftPlan::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_SoftPlan>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderSoftPlan::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceSoftPlan>(
      Owner(), metodo, URLObrigatoria(metodo) + fpPath_, fpMethod_, fpMimeType_);
}

void TRUViNFSeProviderSoftPlan::Pedido(const std::string& path, const std::string& method,
                                       const std::string& mime) {
  fpPath_ = path;
  fpMethod_ = method;
  if (!mime.empty()) fpMimeType_ = mime;
}

std::string TRUViNFSeProviderSoftPlan::RpsAssinado(TNotaFiscal& nota, const TDocElement& e) {
  nota.GerarXML();
  std::string xml = SubstituirQuebraDeLinha(ConverterXMLParaUTF8(nota.XmlRps), "");
  const std::string atributo = NomeAtributoId();
  xml = Owner().SSL().Assinar(xml, e.DocElemento, e.InfElemento, "", "", "", atributo,
                              MontarIdAssinatura(xml, e.DocElemento, atributo));
  nota.XmlRps = xml;
  SalvarArquivoRps(nota);
  return xml;
}

void TRUViNFSeProviderSoftPlan::PrepararEmitir(TNFSeEmiteResponse& r) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const int n = notas.Count();
  if (n < 1) AdicionarErro(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (n > r.MaxRps)
    AdicionarErro(r, "X003",
                  "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                      " RPS) excedido. Quantidade atual: " + std::to_string(n));
  if (r.Erros.Count() > 0) return;
  std::string msg;
  for (int i = 0; i < n; ++i) msg += RpsAssinado(notas.Items(i), ConfigMsgDados().XmlRps);
  r.ArquivoEnvio = msg;
  Pedido("/processamento/notas/processa", "POST", "application/xml");
}

void TRUViNFSeProviderSoftPlan::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                    TNFSeWebserviceResponse& r,
                                                    const std::string&,
                                                    const std::string& elementoMensagem) {
  const TRUViXmlNode* m = abrasf::Filho(raiz, elementoMensagem);
  if (m != nullptr) AdicionarErro(r, "", rtl::Trim(m->Content()));
}

void TRUViNFSeProviderSoftPlan::LerErroJson(const rtl::TJson& o, TNFSeWebserviceResponse& r) {
  AdicionarErro(r, o.GetString("error"), o.GetString("error_description"));
}

void TRUViNFSeProviderSoftPlan::LerRetornoNota(TNFSeWebserviceResponse& r,
                                               const char* numeroNota) {
  if (r.ArquivoRetorno.empty()) return AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
  const std::string& a = r.ArquivoRetorno;
  if (a.find('<') != std::string::npos && a.find('>') != std::string::npos) {
    abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
      LerMensagensRetorno(&raiz, r, "", "message");
      if (r.Erros.Count() > 0) return;
      r.CodigoVerificacao = Texto(&raiz, "codigoVerificacao");
      r.Data = abrasf::Data(&raiz, "dataEmissao", dfe::tcDat);
      r.DataCanc = abrasf::Data(&raiz, "dataCancelamento", dfe::tcDat);
      r.DescSituacao = Texto(&raiz, "motivoCancelamento");
      r.NumeroNota = Texto(&raiz, numeroNota);
      // The note is the one of the returned RPS number, whatever the service.
      TNotaFiscal& nota = CarregarNFSeRetornada(
          Owner().NotasFiscais().FindByRps(Texto(&raiz, "identificacao")), raiz.OuterXml());
      SalvarArquivoNFSe(nota);
    });
  } else {
    try {
      LerErroJson(rtl::TJson::Parse(a), r);
    } catch (const rtl::Exception& e) {
      AdicionarErro(r, "X999", std::string(kErroConexao) + e.what());
    }
  }
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSoftPlan::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  LerRetornoNota(r, "numeroSerie");
  r.TNFSeEmiteResponse::CodigoVerificacao = r.TNFSeWebserviceResponse::CodigoVerificacao;
}

void TRUViNFSeProviderSoftPlan::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  if (Owner().Status() == stNFSeSubstituicao) {
    // The substitution carries no cancellation request; signing is restored by it.
    ConfigAssinar().CancelarNFSe = false;
    return;
  }
  const TInfCancelamento& c = r.InfCancelamento;
  const std::string& aedf = Owner().Configuracoes().Geral().Emitente().WSChaveAutoriz;
  if (c.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  if (aedf.empty()) return AdicionarErro(r, "X125", "Emitente.WSChaveAutoriz não informada.");
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (c.CodVerificacao.empty())
    return AdicionarErro(r, "X117", "Código de Verificação/Validação não informado.");
  // Escaped: the values must not change the document they travel in.
  r.ArquivoEnvio = "<xmlCancelamentoNfpse><motivoCancelamento>" +
                   EscaparValorXml(c.MotCancelamento) + "</motivoCancelamento><nuAedf>" +
                   EscaparValorXml(aedf) + "</nuAedf><nuNotaFiscal>" +
                   EscaparValorXml(c.NumeroNFSe) + "</nuNotaFiscal><codigoVerificacao>" +
                   EscaparValorXml(c.CodVerificacao) + "</codigoVerificacao></xmlCancelamentoNfpse>";
  Pedido("/cancelamento/notas/cancela", "POST", "application/xml");
}

void TRUViNFSeProviderSoftPlan::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRetornoNota(r, "identificacao");
}

void TRUViNFSeProviderSoftPlan::PrepararSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  // The cancellation step of the substitution turned it off.
  ConfigAssinar().CancelarNFSe = true;
  TNotasFiscais& notas = Owner().NotasFiscais();
  const int n = notas.Count();
  if (n < 1) AdicionarErro(r, "X002", "Nenhum RPS adicionado ao componente.");
  if (n > 1)
    AdicionarErro(r, "X003",
                  "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: " +
                      std::to_string(n));
  if (r.Erros.Count() > 0) return;
  try {
    r.ArquivoEnvio = RpsAssinado(notas.Items(0), ConfigMsgDados().SubstituirNFSe);
  } catch (const rtl::Exception& e) {
    AdicionarErro(r, "X999", std::string(kErroConexao) + e.what());
  }
  Pedido("/processamento/notas/processa-substituta", "POST", "application/xml");
}

void TRUViNFSeProviderSoftPlan::TratarRetornoSubstituiNFSe(TNFSeSubstituiNFSeResponse& r) {
  LerRetornoNota(r, "numeroSerie");
}

void TRUViNFSeProviderSoftPlan::PrepararGerarToken(TNFSeGerarTokenResponse& r) {
  r.Clear();
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  // The grant goes in the form body, each value percent-encoded, never in the URL.
  r.ArquivoEnvio = "grant_type=password&username=" + CodificarParteUrl(e.WSUser) +
                   "&password=" + CodificarParteUrl(e.WSSenha) +
                   "&client_id=" + CodificarParteUrl(e.WSChaveAcesso) +
                   "&client_secret=" + CodificarParteUrl(e.WSFraseSecr);
  Pedido("/autenticacao/oauth/token", "POST", "application/x-www-form-urlencoded");
}

void TRUViNFSeProviderSoftPlan::TratarRetornoGerarToken(TNFSeGerarTokenResponse& r) {
  const std::string& a = r.ArquivoRetorno;
  if (a.empty() || a[0] != '{') {
    AdicionarErro(r, "X212", "Não foi retornado nenhum JSON.", a);
  } else {
    try {
      const rtl::TJson o = rtl::TJson::Parse(a);
      const std::string token = o.GetString("access_token");
      if (!token.empty()) r.Token = token;
      const std::string erro = o.GetString("error");
      if (!erro.empty()) AdicionarErro(r, "X999", erro, o.GetString("error_description"));
    } catch (const rtl::Exception& e) {
      AdicionarErro(r, "X999", std::string(kErroConexao) + e.what());
    }
  }
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSoftPlan::PrepararConsultarDFe(TNFSeConsultarDFeResponse& r) {
  if (r.NSU == -1) return AdicionarErro(r, "X128", "NSU não informado.");
  r.ArquivoEnvio.clear();
  Pedido("/consultas/notas/xml/" + std::to_string(r.NSU) + "/" +
             rtl::OnlyNumber(Owner().Configuracoes().Geral().Emitente().InscMun),
         "GET", "application/xml");
}

void TRUViNFSeProviderSoftPlan::TratarRetornoConsultarDFe(TNFSeConsultarDFeResponse& r) {
  const std::string& a = r.ArquivoRetorno;
  if (a.empty()) return AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
  if (a.find('<') == std::string::npos || a.find('>') == std::string::npos) {
    AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
  } else {
    abrasf::LerRetorno(r, [&](TRUViXmlNode& raiz) {
      TNotaFiscal& nota = CarregarNFSeRetornada(
          Owner().NotasFiscais().FindByRps(Texto(&raiz, "identificacao")), raiz.OuterXml());
      SalvarArquivoNFSe(nota);
    });
  }
  r.Sucesso = r.Erros.Count() == 0;
}

void TRUViNFSeProviderSoftPlan::PrepararConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  const std::string& numero = r.InfConsultaNFSe.NumeroIniNFSe;
  if (numero.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  r.ArquivoEnvio.clear();
  Pedido("/consultas/notas/numero/" + CodificarParteUrl(numero), "GET", "");
}

void TRUViNFSeProviderSoftPlan::TratarRetornoConsultaNFSePorNumero(TNFSeConsultaNFSeResponse& r) {
  const std::string& a = r.ArquivoRetorno;
  if (a.empty()) return AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
  if (a[0] != '{') return AdicionarErro(r, "X212", "Não foi retornado nenhum JSON.");
  try {
    const rtl::TJson raiz = rtl::TJson::Parse(a);
    const rtl::TJson notas = raiz["notas"];
    const rtl::TJson o = notas.IsArray() && notas.Count() > 0 ? notas[size_t{0}] : raiz;
    r.CodigoVerificacao = o.GetString("cdVerificacao");
    r.Data = DataIso(o.GetString("dataEmissao"));
    r.DataCanc = DataIso(o.GetString("dataCancelamento"));
    r.DescSituacao = o.GetString("motivoCancelamento");
    r.NumeroNota = o.GetString("numero");
    // The document itself comes by its NSU, a second exchange with this provider.
    Owner().ConsultarDFe(o.GetInt64("id"));
  } catch (const rtl::Exception& e) {
    AdicionarErro(r, "X999", std::string(kErroConexao) + e.what());
  }
  r.Sucesso = r.Erros.Count() == 0;
}

}  // namespace nfse
