#include "fiscal/nfse/providers/elotech_abrasf.h"

#include <string_view>

#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/model/nfsex_conversao.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

constexpr std::string_view kTextosRegimeEloTech[] = {"", "1", "2", "3", "4", "5", "6", "7"};
constexpr TnfseRegimeEspecialTributacao kValoresRegimeEloTech[] = {
    retNenhum,      retMicroempresaMunicipal,     retEstimativa,
    retSociedadeProfissionais, retCooperativa, retMicroempresarioIndividual,
    retMicroempresarioEmpresaPP, retSimplesNacional};
constexpr std::string_view kDescricoesRegimeEloTech[] = {
    "Nenhum",
    "1 - Microempresa municipal",
    "2 - Estimativa",
    "3 - Sociedade de profissionais",
    "4 - Cooperativa",
    "5 - Microempresário Individual (MEI)",
    "6 - Microempresário e Empresa de Pequeno Porte (ME EPP)",
    "7 - Optante pelo Simples Nacional"};

constexpr std::string_view kTextosDeducaoEloTech[] = {"M", "S", "E"};
constexpr TTipoDeducao kValoresDeducaoEloTech[] = {tdMateriais, tdSubEmpreitada, tdEquipamento};

}  // namespace

// ---- Writer ----------------------------------------------------------------------------------

void TNFSeW_Elotech203::DefinirOpcoes() {
  TNFSeW_ABRASFv2::DefinirOpcoes();
  FormatoAliq = dfe::tcDe4;
  FormatoItemListaServico = filsNaoSeAplica;
  NrOcorrItemListaServico = NrOcorrCodigoCNAE = NrOcorrCodTribMun_1 = -1;
  NrOcorrCodigoMunic_1 = -1;
  NrOcorrCodigoMunic_2 = 1;
  NrOcorrCodigoPaisServico = NrOcorrRespRetencao = NrOcorrOptanteSimplesNacional = -1;
  NrOcorrCodigoPaisTomador = NrOcorrCidadeNome = NrOcorrInscEstTomador_2 = 0;
  GerarIDDeclaracao = false;
  GerargReeRepRes = false;
  TagIBSCBS = "InfIbsCbs";
  TagCST = "Cst";
  TagCSTReg = "CstReg";
}

TNoXml TNFSeW_Elotech203::GerarInfDeclaracaoPrestacaoServico() {
  TNoXml e = TNFSeW_ABRASFv2::GerarInfDeclaracaoPrestacaoServico();
  const TIBSCBSDPS& g = NFSe().IBSCBS;
  if (!g.dest.xNome.empty() || !g.imovel.cCIB.empty() || !g.imovel.ender.CEP.empty() ||
      !g.imovel.ender.endExt.cEndPost.empty() || g.valores.trib.gIBSCBS.CST != dfe::cstNenhum)
    Anexar(*e, GerarIBSCBS(g));
  return e;
}

TNoXml TNFSeW_Elotech203::GerarServico() {
  TNoXml e = TNFSeW_ABRASFv2::GerarServico();
  Anexar(*e, GerarXmlIBSCBSNFSe());
  return e;
}

TNoXml TNFSeW_Elotech203::GerarValores() {
  const TValores& v = NFSe().Servico.Valores;
  IRUViNFSeXProvider& p = Provider();
  TNoXml e = CriarElemento("Valores");
  const auto valor = [&](const char* id, const char* tag, int oc, double x, const char* desc) {
    Campo(*e, dfe::tcDe2, id, tag, 1, 15, oc, x, desc);
  };
  // Each federal retention: aliquot, flag, value.
  const auto imposto = [&](const char* sufixo, double aliquota, TnfseSimNao retido,
                           const char* idValor, double x, const char* descRetido,
                           const char* descValor) {
    Campo(*e, FormatoAliq, "#15", std::string("Aliquota") + sufixo, 1, 15, 0, aliquota,
          "Alíquota");
    Campo(*e, dfe::tcStr, "#15", std::string("Retido") + sufixo, 1, 1, 0, p.SimNaoToStr(retido),
          descRetido);
    Campo(*e, dfe::tcDe2, idValor, std::string("Valor") + sufixo, 1, 15, 0, x, descValor);
  };
  valor("#13", "ValorServicos", 1, v.ValorServicos, "Valor do Serviço");
  valor("#14", "ValorDeducoes", 0, v.ValorDeducoes, "Valor das deduções para ISSQN");
  imposto("Pis", v.AliquotaPis, v.RetidoPis, "#15", v.ValorPis, "Valor do PIS", "Valor do PIS");
  imposto("Cofins", v.AliquotaCofins, v.RetidoCofins, "#16", v.ValorCofins, "",
          "Valor do COFINS");
  imposto("Inss", v.AliquotaInss, v.RetidoInss, "#17", v.ValorInss, "", "Valor do INSS");
  imposto("Ir", v.AliquotaIr, v.RetidoIr, "#18", v.ValorIr, "", "Valor do IR");
  imposto("Csll", v.AliquotaCsll, v.RetidoCsll, "#19", v.ValorCsll, "", "Valor do CSLL");
  imposto("Cpp", v.AliquotaCpp, v.RetidoCpp, "#19", v.ValorCpp, "", "");
  valor("#23", "OutrasRetencoes", 0, v.OutrasRetencoes, "Valor de Outras Retenções");
  Campo(*e, dfe::tcStr, "#23", "RetidoOutrasRetencoes", 1, 1, 1,
        p.SimNaoToStr(v.OutrasRetencoes > 0 ? snSim : snNao), "");
  valor("#23", "ValTotTributos", 0, v.ValorTotalTributos, "");
  valor("#21", "ValorIss", 0, v.ValorIss, "Valor do Imposto sobre Serviço");
  Campo(*e, FormatoAliq, "#25", "Aliquota", 1, 5, 0, NormatizarAliquota(v.Aliquota, DivAliq100),
        "Alíquota");
  valor("#27", "DescontoIncondicionado", 0, v.DescontoIncondicionado,
        "Valor Desconto Incondicionado");
  valor("#28", "DescontoCondicionado", 0, v.DescontoCondicionado, "Valor Desconto Condicionado");
  Campo(*e, dfe::tcStr, "#1", "CSTPisCofins", 2, 2, 0, CSTToStr(v.tribFed.CST), "");
  return e;
}

TNoXml TNFSeW_Elotech203::GerarEnderecoTomador() {
  const int anterior = NrOcorrCodigoPaisTomador;
  if (NFSe().Servico.ExigibilidadeISS == exiExportacao) NrOcorrCodigoPaisTomador = 1;
  struct TRestaurar {
    int& campo;
    int valor;
    ~TRestaurar() { campo = valor; }
  } restaurar{NrOcorrCodigoPaisTomador, anterior};
  return TNFSeW_ABRASFv2::GerarEnderecoTomador();
}

TNoXml TNFSeW_Elotech203::GerarListaItensServico() {
  TNoXml e = CriarElemento("ListaItensServico");
  Anexar(*e, GerarItemServico());
  return e;
}

TNosXml TNFSeW_Elotech203::GerarItemServico() {
  const TItemServicoCollection& itens = NFSe().Servico.ItemServico;
  IRUViNFSeXProvider& p = Provider();
  TNosXml nos;
  for (int i = 0; i < itens.Count(); ++i) {
    const TItemServicoCollectionItem& it = itens.Items(i);
    TNoXml e = CriarElemento("ItemServico");
    Campo(*e, dfe::tcStr, "#", "ItemListaServico", 1, 6, 1,
          FormatarItemServico(it.ItemListaServico, FormatoItemListaServico),
          "Código do Item da Lista Prestação de Serviços");
    Campo(*e, dfe::tcStr, "#", "CodigoCnae", 1, 7, 0, it.CodigoCnae, "");
    Campo(*e, dfe::tcStr, "#", "Descricao", 1, 4000, 0, it.Descricao, "");
    Campo(*e, dfe::tcStr, "#", "Tributavel", 1, 1, 0, p.SimNaoToStr(it.Tributavel), "");
    Campo(*e, dfe::tcDe5, "#", "Quantidade", 1, 17, 1, it.Quantidade, "");
    Campo(*e, dfe::tcDe5, "#", "ValorUnitario", 1, 17, 1, it.ValorUnitario, "");
    Campo(*e, dfe::tcDe2, "#", "ValorDesconto", 1, 17, 1, it.DescontoIncondicionado, "");
    Campo(*e, dfe::tcDe2, "#", "ValorLiquido", 1, 17, 1, it.ValorTotal, "");
    Anexar(*e, GerarDadosDeducao(i));
    nos.push_back(std::move(e));
  }
  if (itens.Count() > 10)
    RegistrarAlerta("#54", "ItemServico", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo 10");
  return nos;
}

TNoXml TNFSeW_Elotech203::GerarDadosDeducao(int i) {
  const TDadosDeducao& d = NFSe().Servico.ItemServico.Items(i).DadosDeducao;
  if (d.TipoDeducao == tdNenhum) return nullptr;
  TNoXml e = CriarElemento("DadosDeducao");
  Campo(*e, dfe::tcStr, "#", "TipoDeducao", 1, 1, 1, Provider().TipoDeducaoToStr(d.TipoDeducao),
        "");
  const std::string doc = rtl::OnlyNumber(d.CpfCnpj);
  if (doc.size() > 11)
    Campo(*e, dfe::tcStr, "#", "Cnpj", 14, 14, 1, doc, "CNPJ(MF)");
  else
    Campo(*e, dfe::tcStr, "#", "Cpf", 11, 11, 1, doc, "CPF");
  Campo(*e, dfe::tcStr, "#", "NumeroNotaFiscalReferencia", 1, 15, 0, d.NumeroNotaFiscalReferencia,
        "");
  Campo(*e, dfe::tcDe2, "#", "ValorTotalNotaFiscal", 1, 15, 1, d.ValorTotalNotaFiscal, "");
  Campo(*e, dfe::tcDe2, "#", "PercentualADeduzir", 1, 15, 0, d.PercentualADeduzir, "");
  Campo(*e, dfe::tcDe2, "#", "ValorADeduzir", 1, 15, 0, d.ValorADeduzir, "");
  return e;
}

TNoXml TNFSeW_Elotech203::GerarIBSCBSDest(const TDadosdaPessoa& dest) {
  TNoXml e = CriarElemento("dest");
  if (!dest.CNPJCPF.empty()) Anexar(*e, GerarCPFCNPJ(dest.CNPJCPF));
  if (!dest.NIF.empty())
    Campo(*e, dfe::tcStr, "#1", "NIF", 1, 40, 1, dest.NIF, "");
  else
    Campo(*e, dfe::tcStr, "#1", "cNaoNif", 1, 1, 1, NaoNIFToStr(dest.cNaoNIF), "");
  Campo(*e, dfe::tcStr, "#1", "XNome", 1, 300, 1, dest.xNome, "");
  Campo(*e, dfe::tcStr, "#1", "fone", 6, 20, 0, dest.fone, "");
  Campo(*e, dfe::tcStr, "#1", "email", 1, 80, 0, dest.email, "");
  Campo(*e, dfe::tcStr, "#1", "end", 1, 125, 0, dest.ender.xLgr, "");
  return e;
}

// ---- Reader ----------------------------------------------------------------------------------

void TNFSeR_EloTech203::LerListaServicos(const dfe::TRUViXmlNode* no) {
  const dfe::TRUViXmlNode* lista = abrasf::Filho(abrasf::Filho(no, "Servico"), "ListaItensServico");
  if (lista != nullptr) LerServicoDaLista(lista);
}

void TNFSeR_EloTech203::LerServicoDaLista(const dfe::TRUViXmlNode* no) {
  if (no == nullptr) return;
  IRUViNFSeXProvider& p = Provider();
  TItemServicoCollection& itens = NFSe().Servico.ItemServico;
  for (const dfe::TRUViXmlNode* s : no->Childrens().FindAllAnyNs("ItemServico")) {
    bool ok = false;
    TItemServicoCollectionItem& it = itens.New();
    it.ItemListaServico = NormatizarItemListaServico(abrasf::Texto(s, "ItemListaServico"));
    it.xItemListaServico = ObterDescricaoServico(it.ItemListaServico);
    it.CodigoCnae = abrasf::Texto(s, "CodigoCnae");
    it.Descricao = ComQuebras(abrasf::Texto(s, "Descricao"));
    it.Tributavel = p.StrToSimNao(ok, abrasf::Texto(s, "Tributavel"));
    it.Quantidade = Decimal(s, "Quantidade", dfe::tcDe5);
    it.ValorUnitario = Decimal(s, "ValorUnitario", dfe::tcDe5);
    it.DescontoIncondicionado = Decimal(s, "ValorDesconto");
    it.ValorTotal = Decimal(s, "ValorLiquido");
    LerDadosDeducao(s, itens.Count() - 1);
  }
}

void TNFSeR_EloTech203::LerDadosDeducao(const dfe::TRUViXmlNode* no, int i) {
  const dfe::TRUViXmlNode* d = abrasf::Filho(no, "DadosDeducao");
  if (d == nullptr) return;
  bool ok = false;
  TDadosDeducao& x = NFSe().Servico.ItemServico.Items(i).DadosDeducao;
  x.TipoDeducao = Provider().StrToTipoDeducao(ok, abrasf::Texto(d, "TipoDeducao"));
  x.CpfCnpj = abrasf::Texto(d, "Cnpj");
  if (x.CpfCnpj.empty()) x.CpfCnpj = abrasf::Texto(d, "Cpf");
  x.NumeroNotaFiscalReferencia = abrasf::Texto(d, "NumeroNotaFiscalReferencia");
  x.ValorTotalNotaFiscal = Decimal(d, "ValorTotalNotaFiscal");
  x.PercentualADeduzir = Decimal(d, "PercentualADeduzir");
  x.ValorADeduzir = Decimal(d, "ValorADeduzir");
}

std::string TNFSeW_Elotech203::GerarIni() {
  const int itens = NFSe().Servico.ItemServico.Count();
  std::string texto = TNFSeW_ABRASFv2::GerarIni();
  if (itens == 0) return texto;
  // Each section the component wrote ends with a blank line; EloTech's pair takes its place.
  for (int i = 0; i < itens; ++i) {
    const std::string cabecalho = "[Itens" + rtl::IntToStrZero(i + 1, 3) + "]\r\n";
    const std::string secoes = GerarIniItens(i);
    const std::size_t a = texto.find(cabecalho);
    if (a == std::string::npos) {
      texto += secoes;
      continue;
    }
    const std::size_t f = texto.find("\r\n\r\n", a);
    texto.replace(a, f == std::string::npos ? std::string::npos : f + 4 - a, secoes);
  }
  return texto;
}

namespace {

std::string LinhaIni(const std::string& chave, const std::string& valor) {
  return chave + "=" + valor + "\r\n";
}

std::string NumeroIni(const std::string& chave, double valor) {
  return LinhaIni(chave, rtl::FloatToStr(valor, rtl::DefaultFormatSettings()));
}

}  // namespace

std::string TNFSeW_Elotech203::GerarIniItens(int i) {
  const TItemServicoCollectionItem& it = NFSe().Servico.ItemServico.Items(i);
  IRUViNFSeXProvider& p = Provider();
  // A raw line break would end the entry: it stands as the provider's line-break text.
  std::string descricao = it.Descricao;
  if (!rtl::Trim(descricao).empty()) {
    const std::string& quebra = p.GetConfigGeral().QuebradeLinha;
    for (const char* q : {"\r\n", "\r", "\n"})
      descricao = rtl::StringReplace(descricao, q, quebra, rtl::rfReplaceAll);
  }
  return "[Itens" + rtl::IntToStrZero(i + 1, 3) + "]\r\n" +
         LinhaIni("ItemListaServico", it.ItemListaServico) +
         LinhaIni("CodigoCnae", it.CodigoCnae) + LinhaIni("Descricao", descricao) +
         LinhaIni("Tributavel", p.SimNaoToStr(it.Tributavel)) +
         NumeroIni("Quantidade", it.Quantidade) + NumeroIni("ValorUnitario", it.ValorUnitario) +
         NumeroIni("DescontoIncondicionado", it.DescontoIncondicionado) +
         NumeroIni("ValorTotal", it.ValorTotal) + "\r\n" + GerarIniDadosDeducao(it, i);
}

std::string TNFSeW_Elotech203::GerarIniDadosDeducao(const TItemServicoCollectionItem& item, int i) {
  const TDadosDeducao& d = item.DadosDeducao;
  return "[DadosDeducao" + rtl::IntToStrZero(i + 1, 3) + "]\r\n" +
         LinhaIni("TipoDeducao", Provider().TipoDeducaoToStr(d.TipoDeducao)) +
         LinhaIni("CpfCnpj", d.CpfCnpj) +
         LinhaIni("NumeroNotaFiscalReferencia", d.NumeroNotaFiscalReferencia) +
         NumeroIni("ValorTotalNotaFiscal", d.ValorTotalNotaFiscal) +
         NumeroIni("PercentualADeduzir", d.PercentualADeduzir) +
         NumeroIni("ValorADeduzir", d.ValorADeduzir) + "\r\n";
}

void TNFSeR_EloTech203::LerIniItens(const rtl::TMemIniFile& ini) {
  IRUViNFSeXProvider& p = Provider();
  for (int i = 1;; ++i) {
    const ini::TSecao s(ini, "Itens" + rtl::IntToStrZero(i, 3));
    const std::string descricao = s.S("Descricao", "FIM");
    if (descricao == "FIM") break;
    bool ok = false;
    TItemServicoCollectionItem& it = NFSe().Servico.ItemServico.New();
    it.ItemListaServico = s.S("ItemListaServico");
    it.xItemListaServico = s.S("xItemListaServico");
    it.CodigoCnae = s.S("CodigoCnae");
    it.Descricao = ComQuebras(descricao);
    it.Tributavel = p.StrToSimNao(ok, s.S("Tributavel", "1"));
    it.Quantidade = s.N("Quantidade");
    it.ValorUnitario = s.N("ValorUnitario");
    it.DescontoIncondicionado = s.N("DescontoIncondicionado");
    it.ValorTotal = s.N("ValorTotal");
    LerIniDadosDeducao(ini, it, i);
  }
}

void TNFSeR_EloTech203::LerIniDadosDeducao(const rtl::TMemIniFile& ini,
                                           TItemServicoCollectionItem& item, int i) {
  const ini::TSecao s(ini, "DadosDeducao" + rtl::IntToStrZero(i, 3));
  if (!s.Existe()) return;
  bool ok = false;
  TDadosDeducao& d = item.DadosDeducao;
  // Every item has the section; an empty type is no deduction, not the table's first type.
  const std::string tipo = s.S("TipoDeducao");
  d.TipoDeducao = tipo.empty() ? tdNenhum : Provider().StrToTipoDeducao(ok, tipo);
  d.CpfCnpj = s.S("CpfCnpj");
  d.NumeroNotaFiscalReferencia = s.S("NumeroNotaFiscalReferencia");
  d.ValorTotalNotaFiscal = s.N("ValorTotalNotaFiscal");
  d.PercentualADeduzir = s.N("PercentualADeduzir");
  d.ValorADeduzir = s.N("ValorADeduzir");
}

void TNFSeR_EloTech203::LerValores(const dfe::TRUViXmlNode* no) {
  TNFSeR_ABRASFv2::LerValores(no);
  const dfe::TRUViXmlNode* v = abrasf::Filho(no, "Valores");
  if (v == nullptr) return;
  bool ok = false;
  NFSe().Servico.Valores.tribFed.CST = StrToCST(ok, abrasf::Texto(v, "CSTPisCofins"));
}

// ---- Client ----------------------------------------------------------------------------------

TRUViNFSeXWebserviceEloTech203::TRUViNFSeXWebserviceEloTech203(TRUViNFSeX& owner, TMetodo metodo,
                                                               const std::string& url,
                                                               const std::string& nameSpace)
    : TRUViNFSeXWebserviceMembro(owner, metodo, url, kOperacoesABRASFv2,
                                 lpEntidades | lpEspacos | lpSemDeclaracao | lpSemPrefixos |
                                     lpQuebras),
      nameSpace_(nameSpace) {}

std::string TRUViNFSeXWebserviceEloTech203::Pedido(const TOperacaoMembro&, const std::string&,
                                                   const std::string& aMSG) {
  return aMSG;
}

std::string TRUViNFSeXWebserviceEloTech203::Acao(const TOperacaoMembro&) { return ""; }

TListaTextos TRUViNFSeXWebserviceEloTech203::Namespaces() {
  return {"xmlns:nfse=\"" + nameSpace_ + "\""};
}

// ---- Provider --------------------------------------------------------------------------------

void TRUViNFSeProviderEloTech203::DefinirConfiguracao() {
  TRUViNFSeProviderABRASFv2::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.Identificador.clear();
  g.CancPreencherCodVerificacao = true;
  g.DetalharServico = true;
  g.ConsultaPorFaixaPreencherNumNfseFinal = true;
  g.Autenticacao.RequerLogin = true;
  g.ServicosDisponibilizados.EnviarUnitario = false;
  g.Particularidades.PermiteMaisDeUmServico = true;
  ConfigWebServices().VersaoDados = "2.03";
  ConfigWebServices().VersaoAtrib = "2.03";
  DefinirTodosNameSpaces(NameSpaceDoINI(*this, false));
  DefinirTodosSchemas("nfse_v2_03.xsd");
  ConfigSchemas().Validar = false;
}

QV_NFSE_FABRICAS(TRUViNFSeProviderEloTech203, TNFSeW_Elotech203, TNFSeR_EloTech203)

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderEloTech203::CriarClienteWebService(
    TMetodo metodo) {
  const std::string url = URLObrigatoria(metodo);
  return std::make_unique<TRUViNFSeXWebserviceEloTech203>(Owner(), metodo, url,
                                                          NameSpaceObrigatorio(*this, false));
}

std::string TRUViNFSeProviderEloTech203::MontarIdentificacaoRequerente(
    const TEmitenteConfNFSe& e) {
  const bool homologacao = ConfigGeral().Ambiente == dfe::taHomologacao;
  return "<IdentificacaoRequerente><CpfCnpj><Cnpj>" + EscaparValorXml(e.CNPJ) +
         "</Cnpj></CpfCnpj><InscricaoMunicipal>" + EscaparValorXml(e.InscMun) +
         "</InscricaoMunicipal><Senha>" + EscaparValorXml(e.WSSenha) + "</Senha><Homologa>" +
         (homologacao ? "true" : "false") + "</Homologa></IdentificacaoRequerente>";
}

void TRUViNFSeProviderEloTech203::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                      TNFSeParamsResponse& p) {
  const std::string raiz = p.Prefixo + p.TagEnvio;
  if (r.ModoEnvio != meLoteAssincrono && r.ModoEnvio != meLoteSincrono) {
    r.ArquivoEnvio = "<" + raiz + p.NameSpace + ">" + p.Xml + "</" + raiz + ">";
    return;
  }
  const std::string& p2 = p.Prefixo2;
  r.ArquivoEnvio =
      "<" + raiz + p.NameSpace + ">" +
      MontarIdentificacaoRequerente(Owner().Configuracoes().Geral().Emitente()) + "<" +
      p.Prefixo + "LoteRps" + p.NameSpace2 + p.IdAttr + p.Versao + ">" +
      ElementoXml(p2 + "NumeroLote", EscaparValorXml(r.NumeroLote)) +
      PrestadorCpfCnpj(p2) +
      ElementoXml(p2 + "QuantidadeRps",
                               std::to_string(Owner().NotasFiscais().Count())) +
      ElementoXml(p2 + "ListaRps", p.Xml) + "</" + p.Prefixo + "LoteRps></" + raiz +
      ">";
}

void TRUViNFSeProviderEloTech203::GerarMsgDadosConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r,
                                                               TNFSeParamsResponse& p) {
  const std::string raiz = p.Prefixo + p.TagEnvio;
  r.ArquivoEnvio = "<" + raiz + p.NameSpace + ">" +
                   MontarIdentificacaoRequerente(Owner().Configuracoes().Geral().Emitente()) +
                   ElementoXml(p.Prefixo + "NumeroLote",
                                            EscaparValorXml(r.NumeroLote)) +
                   "</" + raiz + ">";
}

void TRUViNFSeProviderEloTech203::GerarMsgDadosConsultaNFSeporRps(
    TNFSeConsultaNFSeporRpsResponse& r, TNFSeParamsResponse& p) {
  const std::string raiz = p.Prefixo + p.TagEnvio;
  const std::string& p2 = p.Prefixo2;
  r.ArquivoEnvio =
      "<" + raiz + p.NameSpace + ">" +
      ElementoXml(
          p.Prefixo + "IdentificacaoRps",
          ElementoXml(p2 + "Numero", EscaparValorXml(r.NumeroRps)) +
              ElementoXml(p2 + "Serie", EscaparValorXml(r.SerieRps)) +
              ElementoXml(p2 + "Tipo", EscaparValorXml(r.TipoRps))) +
      MontarIdentificacaoRequerente(Owner().Configuracoes().Geral().Emitente()) + "</" + raiz +
      ">";
}

namespace {

std::string ConsultaEloTech(const std::string& raiz, const std::string& requerente,
                            const TNFSeConsultaNFSeResponse& r, const TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  return "<" + p1 + raiz + p.NameSpace + ">" + requerente + p.Xml +
         ElementoXml(p1 + "Pagina", std::to_string(r.InfConsultaNFSe.Pagina)) +
         "</" + p1 + raiz + ">";
}

}  // namespace

void TRUViNFSeProviderEloTech203::GerarMsgDadosConsultaNFSePorFaixa(TNFSeConsultaNFSeResponse& r,
                                                                    TNFSeParamsResponse& p) {
  r.ArquivoEnvio = ConsultaEloTech(
      "ConsultarNfseFaixaEnvio",
      MontarIdentificacaoRequerente(Owner().Configuracoes().Geral().Emitente()), r, p);
}

void TRUViNFSeProviderEloTech203::GerarMsgDadosConsultaNFSeServicoPrestado(
    TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) {
  r.ArquivoEnvio = ConsultaEloTech(
      "ConsultarNfseServicoPrestadoEnvio",
      MontarIdentificacaoRequerente(Owner().Configuracoes().Geral().Emitente()), r, p);
}

void TRUViNFSeProviderEloTech203::GerarMsgDadosConsultaNFSeServicoTomado(
    TNFSeConsultaNFSeResponse& r, TNFSeParamsResponse& p) {
  r.ArquivoEnvio = ConsultaEloTech(
      "ConsultarNfseServicoTomadoEnvio",
      MontarIdentificacaoRequerente(Owner().Configuracoes().Geral().Emitente()), r, p);
}

void TRUViNFSeProviderEloTech203::GerarMsgDadosCancelaNFSe(TNFSeCancelaNFSeResponse& r,
                                                           TNFSeParamsResponse& p) {
  const std::string& p1 = p.Prefixo;
  const std::string& p2 = p.Prefixo2;
  const TInfCancelamento& c = r.InfCancelamento;
  const std::string ident =
      ElementoXml(p2 + "Numero", EscaparValorXml(c.NumeroNFSe)) + p.Serie +
      PrestadorCpfCnpj(p2) +
      ElementoXml(p2 + "CodigoMunicipio",
                               std::to_string(Owner().Configuracoes().Geral().CodigoMunicipio()));
  r.ArquivoEnvio =
      "<" + p1 + "CancelarNfseEnvio" + p.NameSpace + ">" +
      MontarIdentificacaoRequerente(Owner().Configuracoes().Geral().Emitente()) + "<" + p2 +
      "Pedido><" + p2 + "InfPedidoCancelamento" + p.IdAttr + p.NameSpace2 + ">" +
      ElementoXml(p2 + "IdentificacaoNfse", ident) +
      ElementoXml("ChaveAcesso", EscaparValorXml(rtl::Trim(c.ChaveNFSe))) +
      ElementoXml(p2 + "CodigoCancelamento", EscaparValorXml(c.CodCancelamento)) +
      p.Motivo + "</" + p2 + "InfPedidoCancelamento></" + p2 + "Pedido></" + p1 +
      "CancelarNfseEnvio>";
}

void TRUViNFSeProviderEloTech203::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  TRetCancelamento& ret = r.RetCancelamento;
  abrasf::LerRetorno(r, [&](dfe::TRUViXmlNode& raiz) {
    LerMensagensRetorno(&raiz, r, "ListaMensagemRetorno", "MensagemRetorno");
    const dfe::TRUViXmlNode* retorno = abrasf::Filho(&raiz, "tcRetCancelamento");
    if (retorno == nullptr) {
      abrasf::AdicionarErro(r, "X209", "Retorno do Cancelamento não encontrado.");
      return;
    }
    const dfe::TRUViXmlNode* canc = abrasf::Filho(retorno, "NfseCancelamento");
    if (canc == nullptr) {
      abrasf::AdicionarErro(r, "X210", "Nfse do Cancelamento não encontrada.");
      return;
    }
    const dfe::TRUViXmlNode* conf = abrasf::Filho(canc, "ConfirmacaoCancelamento");
    if (conf == nullptr) {
      abrasf::AdicionarErro(r, "X204", "Confirmação do Cancelamento não encontrada.");
      return;
    }
    ret.DataHora = abrasf::Data(conf, "DataHora", FpFormatoDataHora);
    // An answer without the echoed request keeps what it gave.
    const dfe::TRUViXmlNode* inf = abrasf::Filho(abrasf::Filho(conf, "Pedido"), "InfPedidoCancelamento");
    if (inf == nullptr) return;
    ret.Pedido.CodigoCancelamento = abrasf::Texto(inf, "CodigoCancelamento");
    const dfe::TRUViXmlNode* ident = abrasf::Filho(inf, "IdentificacaoNfse");
    if (ident == nullptr) return;
    abrasf::LerIdentificacaoNfse(*ident, ret.Pedido.IdentificacaoNfse);
  });
}

void TRUViNFSeProviderEloTech203::GerarMsgDadosSubstituiNFSe(TNFSeSubstituiNFSeResponse& r,
                                                             TNFSeParamsResponse& p) {
  const std::string raiz = p.Prefixo + p.TagEnvio;
  const std::size_t ini = r.PedCanc.find("<Pedido>");
  std::string pedido;
  if (ini != std::string::npos) {
    const std::size_t fim = r.PedCanc.find("</Pedido>", ini);
    pedido = r.PedCanc.substr(ini, fim == std::string::npos ? std::string::npos
                                                            : fim + 9 - ini);
  }
  r.ArquivoEnvio = "<" + raiz + p.NameSpace + ">" +
                   MontarIdentificacaoRequerente(Owner().Configuracoes().Geral().Emitente()) +
                   "<" + p.Prefixo + "SubstituicaoNfse" + p.IdAttr + ">" + pedido + p.Xml + "</" +
                   p.Prefixo + "SubstituicaoNfse></" + raiz + ">";
}

std::string TRUViNFSeProviderEloTech203::RegimeEspecialTributacaoToStr(
    TnfseRegimeEspecialTributacao t) {
  return dfe::ValorEnumeradoToStr(t, kTextosRegimeEloTech, kValoresRegimeEloTech);
}

TnfseRegimeEspecialTributacao TRUViNFSeProviderEloTech203::StrToRegimeEspecialTributacao(
    bool& ok, const std::string& s) {
  return dfe::StrToValorEnumerado(ok, s, kTextosRegimeEloTech, kValoresRegimeEloTech);
}

std::string TRUViNFSeProviderEloTech203::RegimeEspecialTributacaoDescricao(
    TnfseRegimeEspecialTributacao t) {
  return dfe::ValorEnumeradoToStr(t, kDescricoesRegimeEloTech, kValoresRegimeEloTech);
}

std::string TRUViNFSeProviderEloTech203::TipoDeducaoToStr(TTipoDeducao t) {
  return dfe::ValorEnumeradoToStr(t, kTextosDeducaoEloTech, kValoresDeducaoEloTech);
}

TTipoDeducao TRUViNFSeProviderEloTech203::StrToTipoDeducao(bool& ok, const std::string& s) {
  return dfe::StrToValorEnumerado(ok, s, kTextosDeducaoEloTech, kValoresDeducaoEloTech);
}

}  // namespace nfse
