// The reader base's INI form: loading the text, and the note of an RPS or DPS.
#include "fiscal/core/dfe_util.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/xml/nfsex_ler_xml.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/brasil/ufs.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

// Stands for an absent key where "" is a value of its own.
constexpr const char* kFim = "FIM";

// Text that came through a wrong decoding (UTF-8 bytes read as Windows-1252) decoded again;
// any other text as it is.
std::string DecodificarUTF8(const std::string& texto) {
  const std::string bytes = rtl::Utf8ToCp1252(texto);
  if (bytes == texto || rtl::Cp1252ToUtf8(bytes) != texto || !rtl::IsValidUTF8(bytes)) return texto;
  return bytes.empty() ? texto : bytes;
}

bool NomeDeArquivoValido(const std::string& nome) {
  if (nome.empty() || nome.size() >= 255) return false;
  if (nome.find('<') != std::string::npos && nome.find('>') != std::string::npos) return false;
  const std::string t = rtl::Trim(nome);
  if (t.size() >= 2 && ((t.front() == '{' && t.back() == '}') || (t.front() == '[' && t.back() == ']')))
    return false;
  return true;
}

}  // namespace

void TNFSeRClass::CarregarIni(rtl::TMemIniFile& ini) const {
  const std::string& texto = Arquivo();
  if (ini::EhConteudo(texto)) {
    ini.SetText(ini::DecodificarEscapes(rtl::DecodeAnsiFallback(texto)));
    return;
  }
  if (!NomeDeArquivoValido(texto)) throw ERUViNFSeException("String INI informada não é válida.");
  if (!rtl::FileExists(texto)) throw ERUViNFSeException("Arquivo: " + texto + " não encontrado.");
  ini.SetText(rtl::DecodeAnsiFallback(rtl::ReadFileBytes(texto)));
}

bool TNFSeRClass::LerIni() {
  rtl::TMemIniFile ini;
  CarregarIni(ini);
  const std::string tipo = ini.ReadString("IdentificacaoNFSe", "TipoXML", "");
  if (tipo.empty() || tipo == "RPS")
    LerIniRps(ini);
  else
    LerIniNFSe(ini);
  return true;
}

bool TNFSeRClass::LerIniNFSe(const rtl::TMemIniFile&) { return false; }

bool TNFSeRClass::LerIniRps(const rtl::TMemIniFile& ini) {
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  TConfigGeral& cfg = p.GetConfigGeral();
  bool ok = false;

  if (const ini::TSecao s(ini, "IdentificacaoNFSe"); s.Existe()) {
    n.Numero = s.S("Numero");
    n.cNFSe = dfe::SortearCodigoNumerico(rtl::StrToIntDef(n.Numero, 0), 8);
    n.NumeroLote = s.S("NumeroLote");
    n.SituacaoNfse = StrToStatusNFSe(ok, s.S("StatusNFSe"));
    n.CodigoVerificacao = s.S("CodigoVerificacao");
    n.InfID.ID = s.S("Id");
    n.NfseSubstituida = s.S("NfseSubstituida");
    n.NfseSubstituidora = s.S("NfseSubstituidora");
    n.ValorCredito = s.N("ValorCredito");
    n.ChaveAcesso = s.S("ChaveAcesso");
    n.Link = s.S("Link");
    n.DescricaoCodigoTributacaoMunicipio = s.S("DescricaoCodigoTributacaoMunicipio");
    n.refNF = s.S("refNF");
    n.TipoEmissao = StrToTipoEmissaoNFSe(ok, s.S("TipoEmissao", "N"));
    n.EmpreitadaGlobal = StrToEmpreitadaGlobal(ok, s.S("EmpreitadaGlobal", "2"));
    n.ModeloNFSe = s.S("ModeloNFSe");
    n.Canhoto = StrToCanhoto(ok, s.S("Canhoto", "0"));
    n.Assinatura = s.S("Assinatura");
    n.Transacao = p.StrToSimNao(ok, s.S("Transacao", "1"));
  }

  if (const ini::TSecao s(ini, "IdentificacaoRps"); s.Existe()) {
    n.IdentificacaoRps.Numero = s.S("Numero", "0");
    n.IdentificacaoRps.Serie = s.S("Serie", "0");
    // Read first: an RPS date that is not given takes this one.
    s.DSeTiver("DataEmissao", n.DataEmissao);
    const std::string dataRps = s.S("DataEmissaoRPS");
    n.DataEmissaoRps = dataRps.empty() ? n.DataEmissao : ini::Data(dataRps);
    s.DSeTiver("Competencia", n.Competencia);
    n.verAplic = s.S("verAplic", "RUViNFSeX-1.00");
    n.SituacaoTrib = p.StrToSituacaoTrib(ok, s.S("SituacaoTrib", "tp"));
    n.Producao = p.StrToSimNao(ok, s.S("Producao", "1"));
    n.StatusRps = p.StrToStatusRPS(ok, s.S("Status", "1"));
    n.OutrasInformacoes = ComQuebras(s.S("OutrasInformacoes"));
    if (const std::string t = s.S("TipoTributacaoRps", kFim); t != kFim)
      n.TipoTributacaoRPS = p.StrToTipoTributacaoRPS(ok, t);
    n.TipoRecolhimento = s.S("TipoRecolhimento");
    n.SeriePrestacao = s.S("SeriePrestacao");
    n.IdentificacaoRemessa = s.S("IdentificacaoRemessa");
    n.IdentificacaoRps.Tipo = p.StrToTipoRPS(ok, s.S("Tipo", "1"));
    s.DSeTiver("Vencimento", n.Vencimento);
    s.DSeTiver("DataPagamento", n.DataPagamento);
    s.DSeTiver("dhRecebimento", n.dhRecebimento);
    n.NaturezaOperacao = StrToNaturezaOperacao(s.S("NaturezaOperacao", "0"));
    n.PercentualCargaTributariaMunicipal = s.N("PercentualCargaTributariaMunicipal");
    n.ValorCargaTributariaMunicipal = s.N("ValorCargaTributariaMunicipal");
    n.PercentualCargaTributariaEstadual = s.N("PercentualCargaTributariaEstadual");
    n.ValorCargaTributariaEstadual = s.N("ValorCargaTributariaEstadual");
    n.RegRec = StrToRegRec(ok, s.S("RegRec"));
    n.FrmRec = StrToFrmRec(ok, s.S("FrmRec"));
    n.InformacoesComplementares = s.S("InformacoesComplementares");
    n.Situacao = s.I("Situacao");
    n.EqptoRecibo = s.S("EqptoRecibo");
    n.TipoNota = s.I("TipoNota");
    n.SiglaUF = s.S("SiglaUF");
    n.EspecieDocumento = s.I("EspecieDocumento");
    n.SerieTalonario = s.I("SerieTalonario");
    n.FormaPagamento = s.I("FormaPagamento");
    n.NumeroParcelas = s.I("NumeroParcelas");
    n.id_sis_legado = s.I("id_sis_legado");
    n.DeducaoMateriais = p.StrToSimNao(ok, s.S("DeducaoMateriais"));
    s.DSeTiver("DataFatoGerador", n.DataFatoGerador);
    n.PercentualCargaTributaria = s.N("PercentualCargaTributaria");
    n.ValorCargaTributaria = s.N("ValorCargaTributaria");
  }

  if (const ini::TSecao s(ini, "RpsSubstituido"); s.Existe()) {
    n.RpsSubstituido.Numero = s.S("Numero");
    n.RpsSubstituido.Serie = s.S("Serie");
    n.RpsSubstituido.Tipo = p.StrToTipoRPS(ok, s.S("Tipo", "1"));
  }

  if (const ini::TSecao s(ini, "NFSeCancelamento"); s.Existe()) {
    TConfirmacaoCancelamento& c = n.NfseCancelamento;
    n.MotivoCancelamento = s.S("MotivoCancelamento");
    n.JustificativaCancelamento = s.S("JustificativaCancelamento");
    n.CodigoCancelamento = s.S("CodigoCancelamento");
    c.Pedido.IdentificacaoNfse.Numero = s.S("NumeroNFSe");
    c.Pedido.IdentificacaoNfse.Cnpj = s.S("CNPJ");
    c.Pedido.IdentificacaoNfse.InscricaoMunicipal = s.S("InscricaoMunicipal");
    c.Pedido.IdentificacaoNfse.CodigoMunicipio = s.S("CodigoMunicipio");
    c.Pedido.CodigoCancelamento = s.S("CodCancel");
    c.Sucesso = s.F("Sucesso", true);
    c.DataHora = s.DataHoraEstrita("DataHora", 0);
  }

  if (const ini::TSecao s(ini, "Prestador"); s.Existe()) {
    TDadosPrestador& pr = n.Prestador;
    pr.IdentificacaoPrestador.Tipo = p.StrToTipoPessoa(ok, s.S("TipoPessoa"));
    pr.IdentificacaoPrestador.InscricaoMunicipal = s.S("InscricaoMunicipal");
    pr.IdentificacaoPrestador.InscricaoEstadual = s.S("InscricaoEstadual");
    pr.IdentificacaoPrestador.Nif = s.S("NIF");
    pr.IdentificacaoPrestador.cNaoNIF = StrToNaoNIF(ok, s.S("cNaoNIF", "0"));
    pr.IdentificacaoPrestador.CAEPF = s.S("CAEPF");
    pr.RazaoSocial = s.S("RazaoSocial");
    pr.NomeFantasia = s.S("NomeFantasia");
    pr.Endereco.TipoLogradouro = s.S("TipoLogradouro");
    pr.Endereco.CodigoMunicipio = s.S("CodigoMunicipio");
    pr.Endereco.CEP = s.S("CEP");
    pr.Endereco.CodigoPais = s.I("CodigoPais");
    pr.Endereco.xPais = s.S("xPais");
    pr.Endereco.xMunicipio = s.S("xMunicipio");
    pr.cUF = brasil::CodigoUF(s.S("UF", "SP"));
    pr.Endereco.UF = s.S("UF");
    pr.Endereco.Endereco = s.S("Logradouro");
    pr.Endereco.Numero = s.S("Numero");
    pr.Endereco.Complemento = s.S("Complemento");
    pr.Endereco.Bairro = DecodificarUTF8(s.S("Bairro"));
    pr.Contato.DDD = s.S("DDD");
    pr.Contato.Telefone = s.S("Telefone");
    pr.Contato.Email = s.S("Email");
    pr.Contato.xSite = s.S("xSite");
    n.OptanteSN = StrToOptanteSN(ok, s.S("opSimpNac", "2"));
    n.OptanteSimplesNacional = p.StrToSimNao(ok, s.S("OptanteSN", "1"));
    n.OptanteMEISimei = p.StrToSimNao(ok, s.S("OptanteMEISimei"));
    if (const std::string r = s.S("RegimeApuracaoSN"); !r.empty())
      n.RegimeApuracaoSN = StrToRegimeApuracaoSN(ok, r);
    n.DataOptanteSimplesNacional = s.D("DataOptanteSimplesNacional");
    pr.crc = s.S("crc");
    pr.crc_estado = s.S("crc_estado");
    n.IncentivadorCultural = p.StrToSimNao(ok, s.S("IncentivadorCultural", "1"));
    pr.Anexo = s.S("Anexo");
    pr.ValorReceitaBruta = s.N("ValorReceitaBruta");
    pr.DataInicioAtividade = s.D("DataInicioAtividade");
    // The writer's own keys stand in for the older ones, so that an INI written here reads back
    // with the provider's document and regime.
    pr.IdentificacaoPrestador.CpfCnpj = s.S("CNPJ", s.S("CNPJCPF"));
    n.RegimeEspecialTributacao =
        p.StrToRegimeEspecialTributacao(ok, s.S("Regime", s.S("RegimeEspTrib", "0")));
  }

  if (const ini::TSecao s(ini, "Tomador"); s.Existe()) {
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.Tipo = p.StrToTipoPessoa(ok, s.S("Tipo", s.S("TipoPessoa", "1")));
    t.IdentificacaoTomador.CpfCnpj = s.S("CNPJCPF");
    t.IdentificacaoTomador.InscricaoMunicipal = s.S("InscricaoMunicipal");
    t.IdentificacaoTomador.InscricaoEstadual = s.S("InscricaoEstadual");
    t.IdentificacaoTomador.Nif = s.S("NIF");
    t.IdentificacaoTomador.cNaoNIF = StrToNaoNIF(ok, s.S("cNaoNIF", "0"));
    t.IdentificacaoTomador.CAEPF = s.S("CAEPF");
    t.IdentificacaoTomador.DocEstrangeiro = s.S("DocEstrangeiro");
    t.RazaoSocial = s.S("RazaoSocial");
    t.NomeFantasia = s.S("NomeFantasia");
    t.Endereco.EnderecoInformado = p.StrToSimNaoOpc(ok, s.S("EnderecoInformado"));
    t.Endereco.TipoLogradouro = s.S("TipoLogradouro");
    t.Endereco.CodigoMunicipio = s.S("CodigoMunicipio");
    t.Endereco.CEP = s.S("CEP");
    t.Endereco.CodigoPais = s.I("CodigoPais");
    t.Endereco.xPais = s.S("xPais");
    t.Endereco.xMunicipio = s.S("xMunicipio");
    t.Endereco.UF = s.S("UF");
    t.Endereco.Endereco = s.S("Logradouro");
    t.Endereco.Numero = s.S("Numero");
    t.Endereco.Complemento = s.S("Complemento");
    t.Endereco.Bairro = s.S("Bairro");
    t.Endereco.TipoBairro = s.S("TipoBairro");
    t.Endereco.PontoReferencia = s.S("PontoReferencia");
    t.Contato.TipoTelefone = s.S("TipoTelefone");
    t.Contato.DDD = s.S("DDD");
    t.Contato.Telefone = s.S("Telefone");
    t.Contato.Email = s.S("Email");
    t.AtualizaTomador = p.StrToSimNao(ok, s.S("AtualizaTomador", "1"));
    t.TomadorExterior = p.StrToSimNao(ok, s.S("TomadorExterior", "2"));
  }

  if (const ini::TSecao s(ini, "Intermediario"); s.Existe()) {
    TDadosIntermediario& i = n.Intermediario;
    i.Identificacao.CpfCnpj = s.S("CNPJCPF");
    i.Identificacao.InscricaoMunicipal = s.S("InscricaoMunicipal");
    i.Identificacao.Nif = s.S("NIF");
    i.Identificacao.cNaoNIF = StrToNaoNIF(ok, s.S("cNaoNIF", "0"));
    i.Identificacao.CAEPF = s.S("CAEPF");
    i.RazaoSocial = s.S("RazaoSocial");
    i.Endereco.CodigoMunicipio = s.S("CodigoMunicipio");
    i.Endereco.CEP = s.S("CEP");
    i.Endereco.CodigoPais = s.I("CodigoPais");
    i.Endereco.xMunicipio = s.S("xMunicipio");
    i.Endereco.UF = s.S("UF");
    i.Endereco.Endereco = s.S("Logradouro");
    i.Endereco.Numero = s.S("Numero");
    i.Endereco.Complemento = s.S("Complemento");
    i.Endereco.Bairro = s.S("Bairro");
    i.Contato.Telefone = s.S("Telefone");
    i.Contato.Email = s.S("Email");
    i.IssRetido = p.StrToSituacaoTributaria(ok, s.S("IssRetido"));
  }

  if (const ini::TSecao s(ini, "Transportadora"); s.Existe()) {
    TDadosTransportadora& t = n.Transportadora;
    t.xNomeTrans = s.S("xNomeTrans");
    t.xCpfCnpjTrans = s.S("xCpfCnpjTrans");
    t.xInscEstTrans = s.S("xInscEstTrans");
    t.xPlacaTrans = s.S("xPlacaTrans");
    t.xEndTrans = s.S("xEndTrans");
    t.cMunTrans = s.I("cMunTrans");
    t.xMunTrans = s.S("xMunTrans");
    t.xUFTrans = s.S("xUFTrans");
    t.xPaisTrans = s.S("xPaisTrans");
    t.vTipoFreteTrans = StrToFrete(ok, s.S("vTipoFreteTrans"));
  }

  if (const ini::TSecao s(ini, "ConstrucaoCivil"); s.Existe()) {
    TDadosConstrucaoCivil& c = n.ConstrucaoCivil;
    c.CodigoObra = s.S("CodigoObra");
    c.Art = s.S("Art");
    c.nCei = s.S("nCei");
    c.nProj = s.S("nProj");
    c.nMatri = s.S("nMatri");
    c.nNumeroEncapsulamento = s.S("nNumeroEncapsulamento");
    c.inscImobFisc = s.S("inscImobFisc");
    c.Cib = s.I("Cib");
    c.infobrasopcao = s.I("ObrasOpcao");
    c.Endereco.CEP = s.S("CEP");
    c.Endereco.xMunicipio = s.S("xMunicipio");
    c.Endereco.CodigoMunicipio = s.S("CodigoMunicipio");
    c.Endereco.UF = s.S("UF");
    c.Endereco.Endereco = s.S("Logradouro");
    c.Endereco.Numero = s.S("Numero");
    c.Endereco.Complemento = s.S("Complemento");
    c.Endereco.Bairro = s.S("Bairro");
  }

  if (const ini::TSecao s(ini, "Servico"); s.Existe()) {
    TDadosServico& sv = n.Servico;
    sv.ItemListaServico = s.S("ItemListaServico");
    sv.xItemListaServico = s.S("xItemListaServico");
    sv.CodigoCnae = s.S("CodigoCnae");
    sv.CodigoServicoNacional = s.S("CodigoServicoNacional");
    sv.CodigoTributacaoMunicipio = s.S("CodigoTributacaoMunicipio");
    sv.xCodigoTributacaoMunicipio = s.S("xCodigoTributacaoMunicipio");
    sv.Discriminacao = ComQuebras(s.S("Discriminacao"));
    sv.Descricao = ComQuebras(s.S("Descricao"));
    sv.CodigoMunicipio = s.S("CodigoMunicipio");
    sv.CodigoPais = s.I("CodigoPais");
    sv.xPais = s.S("xPais");
    sv.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, s.S("ExigibilidadeISS", "1"));
    sv.IdentifNaoExigibilidade = s.S("IdentifNaoExigibilidade");
    sv.MunicipioIncidencia = s.I("MunicipioIncidencia");
    sv.xMunicipioIncidencia = s.S("xMunicipioIncidencia");
    sv.NumeroProcesso = s.S("NumeroProcesso");
    sv.MunicipioPrestacaoServico = s.S("MunicipioPrestacaoServico");
    cfg.ImprimirLocalPrestServ = !rtl::Trim(sv.MunicipioPrestacaoServico).empty();
    sv.UFPrestacao = s.S("UFPrestacao");
    sv.ResponsavelRetencao = p.StrToResponsavelRetencao(ok, s.S("ResponsavelRetencao"));
    sv.TipoLancamento = StrToTipoLancamento(ok, s.S("TipoLancamento", "P"));
    sv.Operacao = StrToOperacao(ok, s.S("Operacao"));
    sv.Tributacao = p.StrToTributacao(ok, s.S("Tributacao"));
    sv.ValorTotalRecebido = s.N("ValorTotalRecebido");
    sv.ValorCargaTributaria = s.N("ValorCargaTributaria");
    sv.PercentualCargaTributaria = s.N("PercentualCargaTributaria");
    sv.FonteCargaTributaria = s.S("FonteCargaTributaria");
    sv.CodigoNBS = s.S("CodigoNBS");
    sv.CodigoInterContr = s.S("CodigoInterContr");
    n.infNFSe.xNBS = s.S("xNBS");
    sv.CFPS = s.S("CFPS");
    sv.Endereco.Bairro = s.S("Bairro");
    sv.Endereco.CEP = s.S("CEP");
    sv.Endereco.xMunicipio = s.S("xMunicipio");
    sv.Endereco.Complemento = s.S("Complemento");
    sv.Endereco.Endereco = s.S("Logradouro");
    sv.Endereco.Numero = s.S("Numero");
    sv.Endereco.xPais = s.S("xPais");
    sv.Endereco.UF = s.S("UF");
    sv.Endereco.CodigoMunicipio = sv.CodigoMunicipio;
    sv.LocalPrestacao = StrToLocalPrestacao(ok, s.S("LocalPrestacao", "1"));
    sv.PrestadoEmViasPublicas = s.F("PrestadoEmViasPublicas", true);
    sv.InfAdicional = s.S("InfAdicional");
    sv.xFormaPagamento = s.S("xFormaPagamento");
    sv.cClassTrib = s.S("cClassTrib");
    sv.INDOP = s.S("INDOP");
    sv.CodigoNCM = s.S("CodigoNCM");
  }

  for (int i = 1;; ++i) {
    const ini::TSecao s(ini, "Deducoes" + rtl::IntToStrZero(i, 3));
    const std::string valor = s.S("ValorDeduzir", kFim);
    if (valor == kFim || valor.empty()) break;
    TDeducaoCollectionItem& d = n.Servico.Deducao.New();
    d.TipoDeducao = p.StrToTipoDeducao(ok, s.S("TipoDeducao"));
    d.CpfCnpjReferencia = s.S("CpfCnpjReferencia");
    d.NumeroNFReferencia = s.S("NumeroNFReferencia");
    d.ValorTotalReferencia = s.N("ValorTotalReferencia");
    d.PercentualDeduzir = s.N("PercentualDeduzir");
    d.ValorDeduzir = ini::Numero(valor);
    d.DeducaoPor = p.StrToDeducaoPor(ok, s.S("DeducaoPor"));
  }

  for (int i = 1;; ++i) {
    const ini::TSecao s(ini, "Impostos" + rtl::IntToStrZero(i, 3));
    const std::string valor = s.S("Valor", kFim);
    if (valor == kFim || valor.empty()) break;
    TImpostoCollectionItem& imp = n.Servico.Imposto.New();
    imp.Codigo = s.I("Codigo");
    imp.Descricao = s.S("Descricao");
    imp.Aliquota = s.N("Aliquota");
    imp.Valor = ini::Numero(valor);
  }

  for (int i = 1;; ++i) {
    const ini::TSecao s(ini, "Despesas" + rtl::IntToStrZero(i, 3));
    const std::string valor = s.S("vDesp", kFim);
    if (valor == kFim || valor.empty()) break;
    TDespesaCollectionItem& d = n.Despesa.New();
    d.nItemDesp = s.S("nItemDesp");
    d.xDesp = s.S("xDesp");
    d.dDesp = s.DataHoraEstrita("dDesp", 0);
    d.vDesp = ini::Numero(valor);
  }

  for (int i = 1;; ++i) {
    const ini::TSecao s(ini, "Genericos" + rtl::IntToStr(i));
    if (!s.Existe()) break;
    TGenericosCollectionItem& g = n.Genericos.New();
    g.Titulo = s.S("Titulo");
    g.Descricao = s.S("Descricao");
  }

  ini::LerQuartos(ini, n);

  for (int i = 1;; ++i) {
    const std::string nome = rtl::IntToStrZero(i, 3);
    const ini::TSecao s(ini, "Itens" + nome);
    const std::string descricao = s.S("Descricao", kFim);
    if (descricao == kFim) break;
    TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
    it.Descricao = ComQuebras(descricao);
    it.ItemListaServico = s.S("ItemListaServico");
    it.xItemListaServico = s.S("xItemListaServico");
    it.CodServ = s.S("CodServico");
    it.CodLCServ = s.S("codLCServico");
    it.CodigoCnae = s.S("CodigoCnae", s.S("idCnae"));
    it.idCnae = it.CodigoCnae;
    it.TipoUnidade = StrToUnidade(ok, s.S("TipoUnidade", "2"));
    it.Unidade = s.S("Unidade");
    it.Quantidade = s.N("Quantidade");
    it.ValorUnitario = s.N("ValorUnitario");
    it.QtdeDiaria = s.N("QtdeDiaria");
    it.ValorTaxaTurismo = s.N("ValorTaxaTurismo");
    it.AliqDeducoes = s.N("AliquotaDeducoes");
    it.ValorDeducoes = s.N("ValorDeducoes");
    it.xJustDeducao = s.S("xJustDeducao");
    it.AliqReducao = s.N("AliqReducao");
    it.ValorReducao = s.N("ValorReducao");
    it.ValorISS = s.N("ValorIss");
    it.Aliquota = s.N("Aliquota");
    it.BaseCalculo = s.N("BaseCalculo");
    it.DescontoIncondicionado = s.N("DescontoIncondicionado");
    it.DescontoCondicionado = s.N("DescontoCondicionado");
    it.AliqISSST = s.N("AliqISSST");
    it.ValorISSST = s.N("ValorISSST");
    it.ValorBCCSLL = s.N("ValorBCCSLL");
    it.AliqRetCSLL = s.N("AliqRetCSLL");
    it.RetidoCSLL = p.StrToSimNao(ok, s.S("RetidoCSLL"));
    it.ValorCSLL = s.N("ValorCSLL");
    it.ValorBCPIS = s.N("ValorBCPIS");
    it.AliqRetPIS = s.N("AliqRetPIS");
    it.RetidoPIS = p.StrToSimNao(ok, s.S("RetidoPIS"));
    it.ValorPIS = s.N("ValorPIS");
    it.ValorBCCOFINS = s.N("ValorBCCOFINS");
    it.AliqRetCOFINS = s.N("AliqRetCOFINS");
    it.RetidoCOFINS = p.StrToSimNao(ok, s.S("RetidoCOFINS"));
    it.ValorCOFINS = s.N("ValorCOFINS");
    it.ValorBCINSS = s.N("ValorBCINSS");
    it.AliqRetINSS = s.N("AliqRetINSS");
    it.RetidoINSS = p.StrToSimNao(ok, s.S("RetidoINSS"));
    it.ValorINSS = s.N("ValorINSS");
    it.ValorBCRetIRRF = s.N("ValorBCRetIRRF");
    it.AliqRetIRRF = s.N("AliqRetIRRF");
    it.RetidoIRRF = p.StrToSimNao(ok, s.S("RetidoIRRF"));
    it.ValorIRRF = s.N("ValorIRRF");
    it.ValorBCCPP = s.N("ValorBCCPP");
    it.AliqRetCPP = s.N("AliqRetCPP");
    it.RetidoCPP = p.StrToSimNao(ok, s.S("RetidoCPP"));
    it.ValorCPP = s.N("ValorCPP");
    it.ValorRecebido = ini::Numero(s.S("ValorRecebido", s.S("ValorTotalRecebido")));
    it.ValorTotal = ini::Numero(s.S("ValorTotal", s.S("ValorServicos")));
    it.Tributavel = p.StrToSimNao(ok, s.S("Tributavel", "1"));
    it.CodMunPrestacao = s.S("CodigoMunicipio", s.S("CodMunPrestacao"));
    it.CodigoMunicipio = rtl::StrToIntDef(it.CodMunPrestacao, 0);
    it.CodigoPais = s.I("CodigoPais");
    it.CodigoTributacaoMunicipio = s.S("CodigoTributacaoMunicipio");
    it.CodigoNBS = s.S("CodigoNBS");
    it.xNBS = s.S("xNBS");
    it.CodigoInterContr = s.S("CodigoInterContr");
    it.ResponsavelRetencao = p.StrToResponsavelRetencao(ok, s.S("ResponsavelRetencao"));
    it.ExigibilidadeISS = p.StrToExigibilidadeISS(ok, s.S("ExigibilidadeISS", "1"));
    it.MunicipioIncidencia = s.I("MunicipioIncidencia");
    it.xMunicipioIncidencia = s.S("xMunicipioIncidencia");
    it.NumeroProcesso = s.S("NumeroProcesso");
    it.InfAdicional = s.S("InfAdicional");
    it.CodigoServicoNacional = s.S("CodigoServicoNacional");
    it.CodigoTributacaoNacional = s.S("CodigoTributacaoNacional");
    it.TribMunPrestador = p.StrToSimNao(ok, s.S("TribMunPrestador", "1"));
    it.SituacaoTributaria = s.I("SituacaoTributaria");
    it.ValorISSRetido = s.N("ValorISSRetido");
    it.ValorTributavel = s.N("ValorTributavel");
    it.CodCNO = s.S("CodCNO");
    it.totalAproxTribServ = s.N("TotalAproxTribServ");
    it.xCodigoTributacaoMunicipio = s.S("xCodigoTributacaoMunicipio");
    it.IdentifNaoExigibilidade = s.S("IdentifNaoExigibilidade");
    it.TipoLancamento = StrToTipoLancamento(ok, s.S("TipoLancamento", "N"));
    it.Operacao = StrToOperacao(ok, s.S("Operacao", "1"));
    it.Tributacao = p.StrToTributacao(ok, s.S("Tributacao"));
    it.CFPS = s.S("CFPS");
    it.ValorCargaTributaria = s.N("ValorCargaTributaria");
    it.PercentualCargaTributaria = s.N("PercentualCargaTributaria");
    it.FonteCargaTributaria = s.S("FonteCargaTributaria");
    it.PrestadoEmViasPublicas = s.F("PrestadoEmViasPublicas", false);
    it.LocalPrestacao = StrToLocalPrestacao(ok, s.S("LocalPrestacao", "1"));
    it.xFormaPagamento = s.S("xFormaPagamento");
    it.cClassTrib = s.S("cClassTrib");
    it.INDOP = s.S("INDOP");
    it.IssRetido = p.StrToSituacaoTributaria(ok, s.S("ISSRetido"));
    it.OutrasRetencoes = ini::Numero(s.S("OutrasRetencoes", s.S("ValorOutrasRetencoes")));
    it.DescricaoOutrasRetencoes = s.S("DescricaoOutrasRetencoes");
    it.OutrosDescontos = s.N("OutrosDescontos");
    it.ValorRepasse = s.N("ValorRepasse");
    it.AliquotaSN = s.N("AliquotaSN");
    it.ValorLiquidoNfse = s.N("ValorLiquidoNfse");
    it.IrrfIndenizacao = s.N("IrrfIndenizacao");
    it.RetencoesFederais = s.N("RetencoesFederais");
    it.ValorIPI = s.N("ValorIPI");
    it.ValorInicialCobrado = s.N("ValorInicialCobrado");
    it.ValorFinalCobrado = s.N("ValorFinalCobrado");
    it.AliqIBS = s.N("AliqIBS");
    it.AliqCBS = s.N("AliqCBS");

    if (const ini::TSecao d(ini, "Deducoes" + nome); d.Existe()) {
      TDadosDeducao& dd = it.DadosDeducao;
      dd.TipoDeducao = p.StrToTipoDeducao(ok, d.S("TipoDeducao"));
      dd.CpfCnpj = d.S("CpfCnpj");
      dd.NumeroNotaFiscalReferencia = d.S("NumeroNotaFiscalReferencia");
      dd.ValorTotalNotaFiscal = d.N("ValorTotalNotaFiscal");
      dd.PercentualADeduzir = d.N("PercentualADeduzir");
      dd.ValorADeduzir = d.N("ValorADeduzir");
    }
  }

  if (const ini::TSecao s(ini, "Valores"); s.Existe()) {
    TValores& v = n.Servico.Valores;
    v.ValorServicos = s.N("ValorServicos");
    v.ValorDeducoes = s.N("ValorDeducoes");
    v.AliquotaDeducoes = s.N("AliquotaDeducoes");
    v.JustificativaDeducao = s.S("JustificativaDeducao");
    v.BaseCalculoPisCofins = s.N("BaseCalculoPISCOFINS");
    v.ValorPis = s.N("ValorPis");
    v.AliquotaPis = s.N("AliquotaPis");
    v.RetidoPis = p.StrToSimNao(ok, s.S("RetidoPis"));
    v.ValorCofins = s.N("ValorCofins");
    v.AliquotaCofins = s.N("AliquotaCofins");
    v.RetidoCofins = p.StrToSimNao(ok, s.S("RetidoCofins"));
    v.ValorInss = s.N("ValorInss");
    v.AliquotaInss = s.N("AliquotaInss");
    v.RetidoInss = p.StrToSimNao(ok, s.S("RetidoInss"));
    v.ValorIr = s.N("ValorIr");
    v.AliquotaIr = s.N("AliquotaIr");
    v.RetidoIr = p.StrToSimNao(ok, s.S("RetidoIr"));
    v.ValorCsll = s.N("ValorCsll");
    v.AliquotaCsll = s.N("AliquotaCsll");
    v.RetidoCsll = p.StrToSimNao(ok, s.S("RetidoCsll"));
    v.AliquotaCpp = s.N("AliquotaCpp");
    v.ValorCpp = s.N("ValorCpp");
    v.RetidoCpp = p.StrToSimNao(ok, s.S("RetidoCpp"));
    v.IssRetido = p.StrToSituacaoTributaria(ok, s.S("ISSRetido", "0"));
    v.valorOutrasRetencoes = s.N("valorOutrasRetencoes");
    v.OutrasRetencoes = s.N("OutrasRetencoes");
    v.DescricaoOutrasRetencoes = s.S("DescricaoOutrasRetencoes");
    v.DescontoIncondicionado = s.N("DescontoIncondicionado");
    v.DescontoCondicionado = s.N("DescontoCondicionado");
    v.OutrosDescontos = s.N("OutrosDescontos");
    v.ValorRepasse = s.N("ValorRepasse");
    v.BaseCalculo = s.N("BaseCalculo");
    v.Aliquota = s.N("Aliquota");
    v.AliquotaSN = s.N("AliquotaSN");
    v.ValorIss = s.N("ValorIss");
    v.ValorIssRetido = s.N("ValorIssRetido");
    v.ValorLiquidoNfse = s.N("ValorLiquidoNfse");
    v.ValorTotalNotaFiscal = s.N("ValorTotalNotaFiscal");
    if (v.ValorTotalNotaFiscal == 0)
      v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
    v.ValorTotalTributos = s.N("ValorTotalTributos");
    v.IrrfIndenizacao = s.N("IrrfIndenizacao");
    v.RetencoesFederais = s.N("RetencoesFederais");
    v.ValorRecebido = s.N("ValorRecebido");
    v.totalAproxTrib = s.N("totalAproxTrib");
    v.dsImpostos = s.S("dsImpostos");
    v.ValorIPI = s.N("ValorIPI");
    v.ValorInicialCobrado = s.N("ValorInicialCobrado");
    v.ValorFinalCobrado = s.N("ValorFinalCobrado");
    v.CSTPis = StrToCSTPisNFSe(ok, s.S("CSTPis"));
    v.tpRetPisCofins = StrTotpRetPisCofins(ok, s.S("tpRetPisCofins"));
  }

  if (const ini::TSecao s(ini, "ValoresNFSe"); s.Existe()) {
    n.ValoresNfse.BaseCalculo = s.N("BaseCalculo");
    n.ValoresNfse.Aliquota = s.N("Aliquota");
    n.ValoresNfse.ValorLiquidoNfse = s.N("ValorLiquidoNfse");
    n.ValoresNfse.ValorIss = s.N("ValorIss");
  }

  if (const ini::TSecao s(ini, "CondicaoPagamento"); s.Existe()) {
    TCondicaoPagamento& c = n.CondicaoPagamento;
    c.QtdParcela = s.I("QtdParcela");
    c.Condicao = p.StrToCondicaoPag(ok, s.S("Condicao", "A_VISTA"));
    c.DataVencimento = s.DataEstrita("DataVencimento", rtl::Now());
    c.InstrucaoPagamento = s.S("InstrucaoPagamento");
    c.CodigoVencimento = s.I("CodigoVencimento");
  }

  if (const ini::TSecao s(ini, "OrgaoGerador"); s.Existe()) {
    n.OrgaoGerador.CodigoMunicipio = s.S("CodigoMunicipio");
    n.OrgaoGerador.Uf = s.S("UF");
  }

  for (int i = 1;; ++i) {
    const ini::TSecao s(ini, "Parcelas" + rtl::IntToStrZero(i, 2));
    const std::string parcela = s.S("Parcela", kFim);
    if (parcela == kFim) break;
    TParcelasCollectionItem& pc = n.CondicaoPagamento.Parcelas.New();
    pc.Parcela = parcela;
    pc.DataVencimento = s.DataEstrita("DataVencimento", rtl::Now());
    pc.Valor = s.N("Valor");
    pc.Condicao = p.StrToCondicaoPag(ok, s.S("Condicao"));
  }

  if (const ini::TSecao s(ini, "ComercioExterior"); s.Existe()) {
    TComExterior& c = n.Servico.comExt;
    c.mdPrestacao = StrTomdPrestacao(ok, s.S("mdPrestacao"));
    c.vincPrest = StrTovincPrest(ok, s.S("vincPrest"));
    c.tpMoeda = s.I("tpMoeda");
    c.vServMoeda = ini.ReadFloat("ComercioExterior", "vServMoeda", 0);
    c.mecAFComexP = StrTomecAFComexP(ok, s.S("mecAFComexP"));
    c.mecAFComexT = StrTomecAFComexT(ok, s.S("mecAFComexT"));
    c.movTempBens = StrToMovTempBens(ok, s.S("movTempBens"));
    c.nDI = s.S("nDI");
    c.nRE = s.S("nRE");
    c.mdic = s.I("mdic");
  }

  if (const ini::TSecao s(ini, "Evento"); s.Existe()) {
    TEvento& e = n.Servico.Evento;
    e.xNome = s.S("xNome");
    e.dtIni = s.DataEstrita("dtIni", 0);
    e.dtFim = s.DataEstrita("dtFim", 0);
    e.idAtvEvt = s.S("idAtvEvt");
    e.infoatividadeeventoopcao = s.I("AtividadeEventoOpcao");
    e.Endereco.CEP = s.S("CEP");
    e.Endereco.CodigoMunicipio = s.S("CodigoMunicipio");
    e.Endereco.xMunicipio = s.S("xMunicipio");
    e.Endereco.UF = s.S("UF");
    e.Endereco.Endereco = s.S("Logradouro");
    e.Endereco.Numero = s.S("Numero");
    e.Endereco.Complemento = s.S("Complemento");
    e.Endereco.Bairro = s.S("Bairro");
  }

  if (const ini::TSecao s(ini, "tribFederal"); s.Existe()) {
    TtribFed& t = n.Servico.Valores.tribFed;
    t.CST = StrToCST(ok, s.S("CST"));
    t.vBCPisCofins = s.N("vBCPisCofins");
    t.pAliqPis = s.N("pAliqPis");
    t.pAliqCofins = s.N("pAliqCofins");
    t.vPis = s.N("vPis");
    t.vCofins = s.N("vCofins");
    t.tpRetPisCofins = StrTotpRetPisCofins(ok, s.S("tpRetPisCofins"));
    t.vRetCP = s.N("vRetCP");
    t.vRetIRRF = s.N("vRetIRRF");
    t.vRetCSLL = s.N("vRetCSLL");
    t.vBCPIRRF = s.N("vBCPIRRF");
    t.vBCCSLL = s.N("vBCCSLL");
    t.vBCPCP = s.N("vBCPCP");
    TValores& v = n.Servico.Valores;
    v.CSTPis = StrToCSTPisNFSe(ok, s.S("CST"));
    // The PIS/COFINS base stands for the ISS base only when nothing gave one: an INI written
    // by the writer reads back with the ISS base it carried.
    if (v.BaseCalculo == 0) v.BaseCalculo = t.vBCPisCofins;
    v.AliquotaPis = t.pAliqPis;
    v.AliquotaCofins = t.pAliqCofins;
    v.tpRetPisCofins = t.tpRetPisCofins;
  }

  if (const ini::TSecao s(ini, "totTrib"); s.Existe()) {
    TtotTrib& t = n.Servico.Valores.totTrib;
    t.vTotTribFed = s.N("vTotTribFed");
    t.vTotTribEst = s.N("vTotTribEst");
    t.vTotTribMun = s.N("vTotTribMun");
    t.pTotTribFed = s.N("pTotTribFed");
    t.pTotTribEst = s.N("pTotTribEst");
    t.pTotTribMun = s.N("pTotTribMun");
  }

  LerIniIBSCBSDPS(ini, n.IBSCBS);
  LerIniIBSCBSNFSe(ini, n.infNFSe.IBSCBS);
  return true;
}

namespace ini {

void LerQuartos(const rtl::TMemIniFile& ini, TNFSe& n) {
  for (int i = 1;; ++i) {
    const TSecao s(ini, "Quartos" + rtl::IntToStrZero(i, 3));
    const std::string codigo = s.S("CodigoInternoQuarto", kFim);
    if (codigo == kFim || codigo.empty()) break;
    TQuartoCollectionItem& q = n.Quartos.New();
    q.CodigoInternoQuarto = rtl::StrToIntDef(codigo, 0);
    q.QtdHospedes = s.I("QtdHospedes");
    q.CheckIn = s.DataHoraEstrita("CheckIn", 0);
    q.QtdDiarias = s.I("QtdDiarias");
    q.ValorDiaria = s.N("ValorDiaria");
  }
}

}  // namespace ini

}  // namespace nfse
