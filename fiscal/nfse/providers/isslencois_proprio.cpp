#include "fiscal/nfse/providers/isslencois_proprio.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/membros_abrasf.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr const char* kNsGeracaoLencois = "NotaFiscal-Geracao.xsd";
constexpr const char* kNsCancelamentoLencois = "NotaFiscal-Cancelamento.xsd";

std::string EnderecoVazioLencois(const TDadosTomador& t) {
  return t.IdentificacaoTomador.CpfCnpj + t.RazaoSocial + t.Endereco.Endereco +
         t.Contato.Telefone + t.Contato.Email;
}

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

bool TNFSeW_ISSLencois::GerarXml() {
  using dfe::tcDat;
  using dfe::tcDe2;
  using dfe::tcDe6;
  using dfe::tcInt;
  using dfe::tcStr;
  DefinirOpcoes();
  Opcoes().DecimalChar = '.';
  ListaDeAlertas().Clear();
  Document().Clear();
  TNFSe& n = NFSe();
  n.InfID.ID = rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
  Document().SetRoot(CriarElemento("Nota", Provider().GetConfigMsgDados().XmlRps.xmlns));
  dfe::TRUViXmlNode& raiz = *Document().Root();
  const TValores& v = n.Servico.Valores;

  Campo(raiz, tcStr, "#1", "Versao", 1, 3, 1, "1.1");
  Campo(raiz, tcStr, "#1", "InscricaoMunicipal", 1, 5, 1,
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal);
  TNoXml pas = CriarElemento("PASNF");
  Campo(*pas, tcStr, "#1", "Numero", 1, 5, 1, n.Numero);
  Campo(*pas, tcDat, "#1", "Data", 10, 10, 1, n.DataEmissao);
  Anexar(raiz, std::move(pas));

  const TDadosTomador& t = n.Tomador;
  TNoXml tomador = CriarElemento("Tomador");
  if (!rtl::Trim(EnderecoVazioLencois(t)).empty()) {
    if (t.Endereco.UF != "EX")
      Campo(*tomador, tcStr, "#1", "CPF_CNPJ", 11, 14, 1,
            rtl::OnlyNumber(t.IdentificacaoTomador.CpfCnpj));
    Campo(*tomador, tcStr, "#1", "Nome", 1, 50, 0, t.RazaoSocial);
    TNoXml e = CriarElemento("Endereco");
    Campo(*e, tcStr, "#1", "Logradouro", 1, 55, 1, t.Endereco.Endereco);
    Campo(*e, tcStr, "#1", "Numero", 1, 15, 1, t.Endereco.Numero);
    Campo(*e, tcStr, "#1", "Complemento", 1, 25, 1, t.Endereco.Complemento);
    Campo(*e, tcStr, "#1", "Bairro", 1, 75, 1, t.Endereco.Bairro);
    Campo(*e, tcStr, "#1", "Municipio", 7, 7, 1, rtl::OnlyNumber(t.Endereco.CodigoMunicipio));
    Anexar(*tomador, std::move(e));
    Campo(*tomador, tcStr, "#1", "Email", 1, 50, 1, t.Contato.Email);
    Campo(*tomador, tcStr, "#1", "Particular", 1, 1, 1,
          rtl::OnlyNumber(n.Prestador.IdentificacaoPrestador.CpfCnpj).size() > 11 ? "0" : "1");
  }
  Anexar(raiz, std::move(tomador));

  Campo(raiz, tcStr, "#1", "CidadeExecucao", 1, 7, 0, n.Servico.CodigoMunicipio);
  CampoComQuebras(raiz, "#1", "Descricao", 1, 1000, 1, n.Servico.Discriminacao);
  Campo(raiz, tcDe2, "#1", "ValorTotal", 1, 15, 1, v.ValorServicos);
  Campo(raiz, tcDe2, "#1", "ValorDeducao", 1, 15, 1, v.ValorDeducoes);
  Campo(raiz, tcDe6, "#1", "Aliquota", 1, 7, 1, v.Aliquota);
  Campo(raiz, tcDe2, "#1", "ValorPIS", 1, 15, 1, v.ValorPis);
  Campo(raiz, tcDe2, "#1", "ValorCOFINS", 1, 15, 1, v.ValorCofins);
  Campo(raiz, tcDe2, "#1", "RetencaoIRRF", 1, 15, 1, v.ValorIr);
  Campo(raiz, tcDe2, "#1", "RetencaoINSS", 1, 15, 1, v.ValorInss);
  Campo(raiz, tcDe2, "#1", "RetencaoPIS", 1, 15, 1, v.ValorPis);
  Campo(raiz, tcDe2, "#1", "RetencaoCOFINS", 1, 15, 1, v.ValorCofins);
  Campo(raiz, tcDe2, "#1", "RetencaoCSLL", 1, 15, 1, v.ValorCsll);
  Campo(raiz, tcInt, "#1", "EnviarEmail", 1, 1, 1, 1);
  Campo(raiz, tcInt, "#1", "TributacaoISS", 1, 1, 1, 0);
  if (n.Servico.MunicipioIncidencia >= 1) {
    TNoXml fora = CriarElemento("RecolhimentoFora");
    Campo(*fora, tcDe6, "#1", "Aliquota", 1, 8, 1, v.Aliquota);
    Campo(*fora, tcInt, "#1", "Obrigacao", 1, 1, 1,
          n.Servico.ResponsavelRetencao == rtTomador ? 1 : 0);
    Anexar(raiz, std::move(fora));
  }
  return true;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_ISSLencois::XmlEhNFSe(const std::string& xml) {
  return xml.find("PASNF") == std::string::npos;
}

bool TNFSeR_ISSLencois::LerXml() {
  const dfe::TRUViXmlNode& raiz = PrepararLeitura();
  tpXML = XmlEhNFSe(Arquivo()) ? txmlNFSe : txmlRPS;
  NFSe().tpXML = tpXML;
  const bool ok = tpXML == txmlNFSe ? LerXmlNfse(raiz) : LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return ok;
}

bool TNFSeR_ISSLencois::LerXmlNfse(const dfe::TRUViXmlNode& raiz) {
  TNFSe& n = NFSe();
  const bool cancelada = Texto(&raiz, "Situacao") == "0";
  n.SituacaoNfse = cancelada ? snCancelado : snNormal;
  n.StatusRps = cancelada ? srCancelado : srNormal;
  n.Numero = Texto(&raiz, "Numero");
  n.DataEmissao = DataHora(&raiz, "EmissaoData", dfe::tcDat);
  n.Competencia = n.DataEmissao;
  n.CodigoVerificacao = Texto(&raiz, "CodigoValidacao");
  n.NfseSubstituida.clear();
  n.RegimeEspecialTributacao = retNenhum;
  n.RpsSubstituido.Numero.clear();
  n.RpsSubstituido.Serie.clear();
  n.RpsSubstituido.Tipo = trRPS;

  if (const dfe::TRUViXmlNode* p = Filho(&raiz, "Prestador")) {
    TDadosPrestador& pr = n.Prestador;
    pr.IdentificacaoPrestador.CpfCnpj = Texto(p, "Inscricao");
    pr.IdentificacaoPrestador.InscricaoMunicipal = Texto(p, "InscricaoMunicipal");
    pr.RazaoSocial = Texto(p, "RazaoSocial");
    pr.NomeFantasia = Texto(p, "NomeFantasia");
    n.OptanteSimplesNacional = Texto(p, "SuperSimples") == "0" ? snNao : snSim;
    if (const dfe::TRUViXmlNode* e = Filho(p, "Endereco")) {
      TEndereco& d = pr.Endereco;
      d.Endereco = Texto(e, "Logradouro");
      d.Numero = Texto(e, "Numero");
      d.Complemento = Texto(e, "Complemento");
      d.Bairro = Texto(e, "Bairro");
      d.CodigoMunicipio = Texto(e, "CidadeIBGE");
      n.OrgaoGerador.CodigoMunicipio = d.CodigoMunicipio;
      d.xMunicipio = Texto(e, "Cidade");
      d.UF = Texto(e, "Estado");
      n.OrgaoGerador.Uf = d.UF;
      d.CEP = Texto(e, "Cep");
      d.CodigoPais = 1058;
      d.xPais = "BRASIL";
    }
    n.Servico.MunicipioIncidencia = rtl::StrToIntDef(pr.Endereco.CodigoMunicipio, 0);
    if (const dfe::TRUViXmlNode* a = Filho(p, "Atividade")) {
      n.Servico.ItemListaServico = Texto(a, "Codigo");
      n.Servico.xItemListaServico = Texto(a, "Descricao");
      n.Servico.CodigoMunicipio = Texto(a, "CidadeExecucao");
    }
  }
  if (const dfe::TRUViXmlNode* pas = Filho(&raiz, "PAS")) {
    n.IdentificacaoRps.Numero = Texto(pas, "Numero");
    n.IdentificacaoRps.Serie.clear();
    n.IdentificacaoRps.Tipo = trRPS;
    n.DataEmissaoRps = DataHora(pas, "DataGeracao", dfe::tcDat);
    n.dhRecebimento = DataHora(pas, "DataProcessamento");
  }
  n.Servico.Discriminacao = ComQuebras(Texto(&raiz, "Descricao"));
  if (const dfe::TRUViXmlNode* t = Filho(&raiz, "Tomador")) {
    TDadosTomador& to = n.Tomador;
    to.IdentificacaoTomador.CpfCnpj = Texto(t, "Inscricao");
    to.IdentificacaoTomador.InscricaoMunicipal = Texto(t, "InscricaoMunicipal");
    to.RazaoSocial = Texto(t, "Nome");
    to.Contato.Email = Texto(t, "Email");
    to.Contato.Telefone.clear();
    to.Endereco.TipoLogradouro.clear();
    if (const dfe::TRUViXmlNode* e = Filho(t, "Endereco")) {
      TEndereco& d = to.Endereco;
      d.CodigoMunicipio = Texto(e, "CidadeIBGE");
      d.Endereco = Texto(e, "Logradouro");
      d.Numero = Texto(e, "Numero");
      d.Complemento = Texto(e, "Complemento");
      d.Bairro = Texto(e, "Bairro");
      d.xMunicipio = Texto(e, "Cidade");
      d.UF = Texto(e, "Estado");
      d.CEP = Texto(e, "Cep");
      const std::string municipio = rtl::Trim(d.CodigoMunicipio);
      to.IdentificacaoTomador.Tipo =
          Texto(e, "TipoPessoa") != "1" ? tpPF
          : municipio.empty() || municipio == n.Prestador.Endereco.CodigoMunicipio
              ? tpPJdoMunicipio
              : tpPJforaMunicipio;
    }
  }
  TValores& v = n.Servico.Valores;
  v.BaseCalculo = Decimal(&raiz, "BaseDeCalculo");
  v.ValorIss = Decimal(&raiz, "ValorISS");
  v.ValorServicos = Decimal(&raiz, "ValorTotal");
  v.ValorDeducoes = Decimal(&raiz, "ValorDeducao");
  v.Aliquota = Decimal(&raiz, "Aliquota", dfe::tcDe6);
  v.ValorPis = Decimal(&raiz, "ValorPIS");
  v.ValorCofins = Decimal(&raiz, "ValorCOFINS");
  v.ValorIr = Decimal(&raiz, "RetencaoIRRF");
  v.ValorInss = Decimal(&raiz, "RetencaoINSS");
  v.ValorPis = Decimal(&raiz, "RetencaoPIS");
  v.ValorCofins = Decimal(&raiz, "RetencaoCOFINS");
  v.ValorCsll = Decimal(&raiz, "RetencaoCSLL");
  if (const dfe::TRUViXmlNode* c = Filho(&raiz, "Cancelamento")) {
    n.NfseCancelamento.DataHora = DataHora(c, "DataCancelamento", dfe::tcDat);
    n.NfseCancelamento.Sucesso = n.NfseCancelamento.DataHora > 0;
    n.NfseCancelamento.Pedido.CodigoCancelamento = Texto(c, "MotivoCodigo");
  }
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.ValorLiquidoNfse = v.ValorServicos - v.RetencoesFederais - v.OutrasRetencoes -
                       v.ValorIssRetido - v.DescontoIncondicionado - v.DescontoCondicionado;
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
  std::string info;
  for (const dfe::TRUViXmlNode* i : abrasf::Filhos(Filho(&raiz, "Informacoes"), "Informacao"))
    info += "\r\n" + rtl::Trim(i->Content());
  n.InformacoesComplementares = ComQuebras(rtl::Trim(info));
  n.NomeArq = n.Numero + "-nfse.xml";
  LerCampoLink();
  return true;
}

bool TNFSeR_ISSLencois::LerXmlRps(const dfe::TRUViXmlNode& raiz) {
  TNFSe& n = NFSe();
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(&raiz, "InscricaoMunicipal");
  if (const dfe::TRUViXmlNode* pas = Filho(&raiz, "PASNF")) {
    n.Numero = Texto(pas, "Numero");
    n.DataEmissao = DataHora(pas, "Data", dfe::tcDat);
  }
  if (const dfe::TRUViXmlNode* t = Filho(&raiz, "Tomador")) {
    TDadosTomador& to = n.Tomador;
    to.IdentificacaoTomador.CpfCnpj = Texto(t, "CPF_CNPJ");
    to.RazaoSocial = Texto(t, "Nome");
    if (const dfe::TRUViXmlNode* e = Filho(t, "Endereco")) {
      TEndereco& d = to.Endereco;
      d.Endereco = Texto(e, "Logradouro");
      d.Numero = Texto(e, "Numero");
      d.Complemento = Texto(e, "Complemento");
      d.Bairro = Texto(e, "Bairro");
      d.CodigoMunicipio = Texto(e, "Municipio");
      std::string uf;
      d.xMunicipio = ObterNomeMunicipioUF(rtl::StrToIntDef(d.CodigoMunicipio, 0), uf);
      if (d.UF.empty()) d.UF = uf;
    }
    to.Contato.Email = Texto(t, "Email");
  }
  n.Servico.CodigoMunicipio = Texto(&raiz, "CidadeExecucao");
  n.Servico.Discriminacao = Texto(&raiz, "Descricao");
  TValores& v = n.Servico.Valores;
  v.ValorServicos = Decimal(&raiz, "ValorTotal");
  v.ValorDeducoes = Decimal(&raiz, "ValorDeducao");
  v.Aliquota = Decimal(&raiz, "Aliquota", dfe::tcDe6);
  v.ValorPis = Decimal(&raiz, "ValorPIS");
  v.ValorCofins = Decimal(&raiz, "ValorCOFINS");
  v.ValorIr = Decimal(&raiz, "RetencaoIRRF");
  v.ValorInss = Decimal(&raiz, "RetencaoINSS");
  v.ValorPis = Decimal(&raiz, "RetencaoPIS");
  v.ValorCofins = Decimal(&raiz, "RetencaoCOFINS");
  v.ValorCsll = Decimal(&raiz, "RetencaoCSLL");
  if (const dfe::TRUViXmlNode* f = Filho(&raiz, "RecolhimentoFora")) {
    n.Servico.ResponsavelRetencao = Texto(f, "Obrigacao") == "1" ? rtTomador : rtPrestador;
    v.Aliquota = Decimal(f, "Aliquota", dfe::tcDe6);
  }
  return true;
}

// ---- Web service ----------------------------------------------------------------------------

TRUViNFSeXWebserviceISSLencois::TRUViNFSeXWebserviceISSLencois(TRUViNFSeX& owner, TMetodo metodo,
                                                               const std::string& url,
                                                               std::string nameSpace)
    : TRUViNFSeXWebserviceSoap12(owner, metodo, url, "POST", "application/soap+xml"),
      nameSpace_(std::move(nameSpace)) {}

std::string TRUViNFSeXWebserviceISSLencois::Chamar(const std::string& operacao,
                                                   const std::string& tagInscricao,
                                                   const std::string& aMSG) {
  SetMsgOrig(aMSG);
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  // The message is text of apl2:xml: "&" first, so that what it escapes stays data.
  const std::string corpo =
      "<apl2:" + operacao + "><apl2:" + tagInscricao + ">" + EscaparValorXml(e.InscMun) +
      "</apl2:" + tagInscricao + "><apl2:validacao>" + EscaparValorXml(e.WSSenha) +
      "</apl2:validacao><apl2:xml>" +
      dfe::EscaparMenorMaior(rtl::StringReplace(aMSG, "&", "&amp;", rtl::rfReplaceAll)) +
      "</apl2:xml></apl2:" + operacao + ">";
  return Executar(nameSpace_ + operacao, corpo, {operacao + "Result"},
                  {"xmlns:apl2=\"" + EscaparValorXml(nameSpace_) + "\""});
}

std::string TRUViNFSeXWebserviceISSLencois::GerarNFSe(const std::string&, const std::string& aMSG) {
  return Chamar("GerarNotaFiscal", "inscricaoMunicipal", aMSG);
}

std::string TRUViNFSeXWebserviceISSLencois::Cancelar(const std::string&, const std::string& aMSG) {
  return Chamar("CancelarNotaFiscal", "inscricao", aMSG);
}

std::string TRUViNFSeXWebserviceISSLencois::TratarXmlRetornado(const std::string& aXML) {
  std::string texto = DecodificarEntidadesXml(TRUViNFSeXWebserviceSoap12::TratarXmlRetornado(aXML));
  texto = dfe::NormalizarQuebrasLinha(dfe::RemoverEspacosEntreTags(RemoverDeclaracaoXML(texto)));
  return rtl::StringReplace(texto, std::string(" xmlns=\"") + kNsGeracaoLencois + "\"", "",
                            rtl::rfReplaceAll);
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderISSLencois::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.Identificador.clear();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meUnitario;
  g.ConsultaNFSe = false;
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarUnitario = true;
  g.ServicosDisponibilizados.CancelarNfse = true;
  g.ElementosSecretos = {"validacao"};
  DefinirTodosNameSpaces(kNsGeracaoLencois);
  TConfigMsgDados& m = ConfigMsgDados();
  m.XmlRps.InfElemento = m.LoteRps.InfElemento = "InfDeclaracaoPrestacaoServico";
  m.XmlRps.DocElemento = m.LoteRps.DocElemento = "Rps";
  m.CancelarNFSe.xmlns = kNsCancelamentoLencois;
  DefinirTodosSchemas("***");
  ConfigSchemas().CancelarNFSe = kNsCancelamentoLencois;
  ConfigSchemas().GerarNFSe = kNsGeracaoLencois;
  ConfigSchemas().Validar = true;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderISSLencois::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_ISSLencois>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderISSLencois::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_ISSLencois>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderISSLencois::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebserviceISSLencois>(Owner(), metodo, url,
                                                          NameSpaceObrigatorio(*this, false));
}

std::string TRUViNFSeProviderISSLencois::PrepararRpsParaLote(const std::string& xml) { return xml; }

void TRUViNFSeProviderISSLencois::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                      TNFSeParamsResponse& p) {
  r.ArquivoEnvio = p.Xml;
}

void TRUViNFSeProviderISSLencois::LerMensagensRetorno(const dfe::TRUViXmlNode* raiz,
                                                      TNFSeWebserviceResponse& r,
                                                      const std::string& elementoLista,
                                                      const std::string& elementoMensagem) {
  const dfe::TRUViXmlNode* lista = abrasf::Filho(raiz, elementoLista);
  if (lista == nullptr) lista = raiz;
  for (const dfe::TRUViXmlNode* m : abrasf::Filhos(lista, elementoMensagem)) {
    std::string descricao = abrasf::Texto(m, "Descricao");
    if (descricao.empty()) descricao = rtl::Trim(m->Content());
    abrasf::AdicionarErro(r, abrasf::Texto(m, "Codigo"), descricao, abrasf::Texto(m, "AvisoTecnico"));
  }
}

TNotaFiscal* TRUViNFSeProviderISSLencois::NotaDoRetorno(const dfe::TRUViXmlNode& nota) {
  TNotasFiscais& notas = Owner().NotasFiscais();
  const std::string numero = abrasf::Texto(&nota, "Numero");
  TNotaFiscal* achada = numero.empty() ? nullptr : notas.FindByNFSe(numero);
  const std::string rps = abrasf::Texto(abrasf::Filho(&nota, "PAS"), "Numero");
  if (achada == nullptr && !rps.empty()) achada = notas.FindByRps(rps);
  return achada;
}

void TRUViNFSeProviderISSLencois::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "Erros", "Erro");
    r.Sucesso = r.Erros.Count() == 0;
    if (!r.Sucesso) return;
    const dfe::TRUViXmlNode* retorno = abrasf::Filho(&raiz, "Retorno");
    if (retorno == nullptr) return abrasf::AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
    r.Link = abrasf::Texto(retorno, "url");
    const dfe::TRUViXmlNode* nota = abrasf::Filho(retorno, "Nota");
    if (nota == nullptr) return abrasf::AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    TNotaFiscal& carregada = CarregarNFSeRetornada(NotaDoRetorno(*nota), nota->OuterXml());
    TNFSe& n = carregada.NFSe();
    r.CodigoVerificacao = n.CodigoVerificacao;
    r.NumeroNota = n.Numero;
    r.NumeroLote = n.NumeroLote;
    r.Data = n.DataEmissao;
    r.DataCanc = n.NfseCancelamento.DataHora;
    r.NumeroRps = n.IdentificacaoRps.Numero;
    n.Link = r.Link;
    SalvarArquivoNFSe(carregada);
  });
}

void TRUViNFSeProviderISSLencois::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& c = r.InfCancelamento;
  using abrasf::AdicionarErro;
  if (c.NumeroNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  if (c.NumeroRps == 0) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado. - PAS");
  if (c.DataEmissaoNFSe == 0)
    return AdicionarErro(r, "X122", "Data Emissão da NFSe não informada.");
  if (c.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  if (c.CodCancelamento.empty())
    return AdicionarErro(r, "X109", "Código de Cancelamento não informado.");
  if (c.CodVerificacao.empty())
    return AdicionarErro(r, "X117", "Código de Verificação/Validação não informado.");
  r.ArquivoEnvio =
      std::string("<Nota xmlns=\"") + kNsCancelamentoLencois + "\"><Versao>1.1</Versao>" +
      "<InscricaoMunicipal>" +
      EscaparValorXml(rtl::Trim(Owner().Configuracoes().Geral().Emitente().InscMun)) +
      "</InscricaoMunicipal><PASNF><Numero>" + std::to_string(c.NumeroRps) + "</Numero><Data>" +
      rtl::FormatDateTime("yyyy-mm-dd", c.DataEmissaoNFSe) + "</Data></PASNF><NotaNumero>" +
      EscaparValorXml(c.NumeroNFSe) + "</NotaNumero><CodigoValidacao>" +
      EscaparValorXml(c.CodVerificacao) + "</CodigoValidacao><DescricaoCancelamento>" +
      EscaparValorXml(c.MotCancelamento) + "</DescricaoCancelamento><CodigoCancelamento>" +
      EscaparValorXml(c.CodCancelamento) + "</CodigoCancelamento></Nota>";
}

void TRUViNFSeProviderISSLencois::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "Erros", "Erro");
    r.Sucesso = r.Erros.Count() == 0;
    const dfe::TRUViXmlNode* retorno = abrasf::Filho(&raiz, "Retorno");
    if (retorno == nullptr) return abrasf::AdicionarErro(r, "X201", "WebService retornou um XML vazio.");
    r.Link = abrasf::Texto(retorno, "url");
    const dfe::TRUViXmlNode* nota = abrasf::Filho(retorno, "Nota");
    if (nota == nullptr) return abrasf::AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    r.CodigoVerificacao = abrasf::Texto(nota, "CodigoValidacao");
    r.NumeroNota = abrasf::Texto(nota, "Numero");
    r.RetCancelamento.NumeroNota = r.NumeroNota;
    const dfe::TRUViXmlNode* cancelamento = abrasf::Filho(nota, "Cancelamento");
    if (cancelamento == nullptr) {
      abrasf::AdicionarErro(r, "X209", "Retorno do Cancelamento não encontrado.");
    } else if (const dfe::TRUViXmlNode* pas = abrasf::Filho(nota, "PAS")) {
      r.Data = abrasf::Data(pas, "DataGeracao", dfe::tcDat);
      r.DataCanc = r.Data;
      r.RetCancelamento.DataHora = abrasf::Data(pas, "DataProcessamento", dfe::tcDatHor);
      r.RetCancelamento.Situacao = "Nota Cancelada";
      r.RetCancelamento.Sucesso = "NFS-e Cancelada com Sucesso";
      r.RetCancelamento.MsgCanc = "NFS-e Cancelada com Sucesso";
    }
    CarregarNFSeRetornada(NotaDoRetorno(*nota), nota->OuterXml());
  });
}

}  // namespace nfse
