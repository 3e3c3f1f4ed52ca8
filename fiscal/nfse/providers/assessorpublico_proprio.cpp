#include "fiscal/nfse/providers/assessorpublico_proprio.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/core/xml_document.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex.h"
#include "fiscal/nfse/nfsex_configuracoes.h"
#include "fiscal/nfse/nfsex_notas_fiscais.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_comum.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/provider/nfsex_web_services_response.h"
#include "fiscal/nfse/providers/proprios_comum.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/encoding.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

using dfe::tcDatVcto;
using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcHor;
using dfe::tcInt;
using dfe::tcStr;
using dfe::TRUViXmlNode;
using abrasf::AdicionarErro;
using abrasf::Filho;
using abrasf::Filhos;
using abrasf::LerRetorno;
using abrasf::Texto;

namespace {

bool TemDigito(const std::string& s) { return s.find_first_of("0123456789") != std::string::npos; }

}  // namespace

// ---- Writer ---------------------------------------------------------------------------------

bool TNFSeW_AssessorPublico::GerarXml() {
  DefinirOpcoes();
  ListaDeAlertas().Clear();
  Document().Clear();
  Document().SetRoot(CriarElemento("NOTA"));
  TRUViXmlNode& e = *Document().Root();
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  const TValores& v = s.Valores;
  const TDadosTomador& t = n.Tomador;
  Campo(e, tcStr, "#1", "LOTE", 1, 15, 1, n.NumeroLote);
  Campo(e, tcStr, "#1", "SEQUENCIA", 1, 15, 1, n.IdentificacaoRps.Numero);
  Campo(e, tcStr, "#1", "DATAEMISSAO", 1, 10, 1,
        n.DataEmissao == 0 ? std::string()
                           : rtl::FormatDateTime("dd/mm/yyyy", n.DataEmissao,
                                                 rtl::TFormatSettings::Brazil()));
  Campo(e, tcHor, "#1", "HORAEMISSAO", 1, 10, 1, n.DataEmissao);
  const bool fora = std::to_string(s.MunicipioIncidencia) != s.CodigoMunicipio &&
                    s.LocalPrestacao != lpMunicipio;
  Campo(e, tcStr, "#1", "LOCAL", 1, 1, 1, fora ? "F" : "D");
  if (fora) {
    Campo(e, tcStr, "#1", "UFFORA", 1, 2, 1, s.UFPrestacao);
    Campo(e, tcStr, "#1", "MUNICIPIOFORA", 1, 7, 1, std::to_string(s.MunicipioIncidencia));
  }
  Campo(e, tcInt, "#1", "SITUACAO", 1, 4, 1, n.Situacao);
  Campo(e, tcStr, "#1", "RETIDO", 1, 1, 1, v.IssRetido == stRetencao ? "S" : "N");
  Campo(e, tcStr, "#1", "ATIVIDADE", 1, 10, 1, s.CodigoCnae);
  Campo(e, tcDe2, "#1", "ALIQUOTAAPLICADA", 1, 5, 1, v.Aliquota);
  Campo(e, tcDe2, "#1", "DEDUCAO", 1, 15, 1, v.ValorDeducoes);
  Campo(e, tcDe2, "#1", "IMPOSTO", 1, 15, 1, v.valorOutrasRetencoes);
  Campo(e, tcDe2, "#1", "RETENCAO", 1, 15, 1, v.ValorIssRetido);
  Campo(e, tcStr, "#1", "OBSERVACAO", 1, 1000, 1, s.Discriminacao);
  Campo(e, tcStr, "#1", "CPFCNPJ", 1, 14, 1, t.IdentificacaoTomador.CpfCnpj);
  Campo(e, tcStr, "#1", "RGIE", 1, 14, 1, t.IdentificacaoTomador.InscricaoEstadual);
  Campo(e, tcStr, "#1", "NOMERAZAO", 1, 60, 1, t.RazaoSocial);
  Campo(e, tcStr, "#1", "NOMEFANTASIA", 1, 60, 1, t.NomeFantasia);
  Campo(e, tcStr, "#1", "MUNICIPIO", 1, 7, 1, t.Endereco.CodigoMunicipio);
  Campo(e, tcStr, "#1", "BAIRRO", 1, 60, 1, t.Endereco.Bairro);
  Campo(e, tcStr, "#1", "CEP", 1, 10, 1, t.Endereco.CEP);
  Campo(e, tcStr, "#1", "PREFIXO", 1, 10, 1, t.Endereco.TipoLogradouro);
  Campo(e, tcStr, "#1", "LOGRADOURO", 1, 60, 1, t.Endereco.Endereco);
  Campo(e, tcStr, "#1", "COMPLEMENTO", 1, 60, 1, t.Endereco.Complemento);
  Campo(e, tcStr, "#1", "NUMERO", 1, 10, 1, t.Endereco.Numero);
  Campo(e, tcStr, "#1", "EMAIL", 1, 100, 1, t.Contato.Email);
  Campo(e, tcStr, "#1", "DENTROPAIS", 1, 1, 1, "S");
  Campo(e, tcDatVcto, "#1", "DATAVENCIMENTO", 1, 10, 0, n.Vencimento);
  const struct {
    const char* tag;
    const char* ret;
    double valor;
  } federais[] = {{"PIS", "RETPIS", v.ValorPis},
                  {"COFINS", "RETCOFINS", v.ValorCofins},
                  {"INSS", "RETINSS", v.ValorInss},
                  {"IR", "RETIR", v.ValorIr},
                  {"CSLL", "RETCSLL", v.ValorCsll}};
  for (const auto& f : federais) {
    Campo(e, tcDe2, "#1", f.tag, 1, 15, 1, f.valor);
    if (f.valor > 0) Campo(e, tcStr, "#1", f.ret, 1, 1, 1, "S");
  }
  Anexar(e, GerarServicos());
  return true;
}

TNoXml TNFSeW_AssessorPublico::GerarServicos() {
  TNoXml e = CriarElemento("SERVICOS");
  Anexar(*e, GerarItensServico());
  return e;
}

TNosXml TNFSeW_AssessorPublico::GerarItensServico() {
  TNosXml nos;
  const TItemServicoCollection& itens = NFSe().Servico.ItemServico;
  for (int i = 0; i < itens.Count(); ++i) {
    const TItemServicoCollectionItem& it = itens.Items(i);
    TNoXml e = CriarElemento("SERVICO");
    Campo(*e, tcStr, "#1", "DESCRICAO", 1, 60, 1, it.Descricao);
    Campo(*e, tcDe2, "#1", "VALORUNIT", 1, 15, 1, it.ValorUnitario);
    Campo(*e, tcDe2, "#1", "QUANTIDADE", 1, 10, 1, it.Quantidade);
    Campo(*e, tcDe2, "#1", "DESCONTO", 1, 10, 1, it.DescontoIncondicionado);
    nos.push_back(std::move(e));
  }
  if (itens.Count() > 10)
    RegistrarAlerta("#54", "SERVICO", "",
                    "Número de ocorrências maior que o máximo permitido - Máximo 10");
  return nos;
}

// ---- Reader ---------------------------------------------------------------------------------

bool TNFSeR_AssessorPublico::LerXml() {
  const TRUViXmlNode& raiz = PrepararLeitura();
  const TRUViXmlNode* nota = Filho(&raiz, "NOTA");
  if (nota == nullptr) nota = Filho(Filho(&raiz, "NOTAS"), "NOTA");
  if (nota == nullptr) nota = &raiz;
  if (Filho(nota, "COD") != nullptr || Filho(nota, "PRESTCPFCNPJ") != nullptr)
    tpXML = txmlNFSe;
  else if (Filho(nota, "SEQUENCIA") != nullptr || Filho(nota, "DATAEMISSAO") != nullptr)
    tpXML = txmlRPS;
  else
    tpXML = Arquivo().find("PRESTCPFCNPJ") != std::string::npos ? txmlNFSe : txmlRPS;
  NFSe().tpXML = tpXML;
  if (tpXML == txmlNFSe)
    LerXmlNfse(raiz);
  else
    LerXmlRps(raiz);
  LerDiscriminacao(NFSe().Servico.Discriminacao);
  return true;
}

void TNFSeR_AssessorPublico::LerCancelamento(const TRUViXmlNode* no) {
  TNFSe& n = NFSe();
  std::string data = Texto(no, "DATACANCEL");
  const std::string hora = Texto(no, "HORACANCEL");
  if (TemDigito(data) && TemDigito(hora)) data += " " + hora;
  if (TemDigito(data)) n.NfseCancelamento.DataHora = DataHoraBrasil(data);
  n.MotivoCancelamento = Texto(no, "MOTIVOCANCEL");
  n.JustificativaCancelamento = Texto(no, "JUSTCANCEL");
  n.NfseCancelamento.Sucesso = n.NfseCancelamento.DataHora > 0 ||
                               !rtl::Trim(n.MotivoCancelamento).empty() ||
                               !rtl::Trim(n.JustificativaCancelamento).empty();
  if (n.NfseCancelamento.Sucesso) n.SituacaoNfse = snCancelado;
}

void TNFSeR_AssessorPublico::ValoresFinais() {
  TValores& v = NFSe().Servico.Valores;
  v.ValorLiquidoNfse = v.ValorServicos - (v.ValorDeducoes + v.DescontoCondicionado +
                                          v.DescontoIncondicionado + v.ValorIssRetido);
  v.ValorTotalNotaFiscal = v.ValorServicos - v.DescontoCondicionado - v.DescontoIncondicionado;
}

void TNFSeR_AssessorPublico::LerXmlNfse(const TRUViXmlNode& raiz) {
  const TRUViXmlNode* no = Filho(&raiz, "NOTA");
  if (no == nullptr) no = &raiz;
  TNFSe& n = NFSe();
  TDadosServico& s = n.Servico;
  TValores& v = s.Valores;
  LerCancelamento(no);
  n.Link = rtl::StringReplace(Texto(no, "LINK"), "&amp;", "&", rtl::rfReplaceAll);
  n.NumeroLote = Texto(no, "LOTE");
  n.Numero = Texto(no, "COD");
  // The number names the saved file: only what a file name may hold.
  n.InfID.ID = NomeArquivoSeguro(n.Numero);
  n.Situacao = Inteiro(no, "SITCOD");
  n.IdentificacaoRps.Numero = Texto(no, "SEQUENCIA");
  n.CodigoVerificacao = Texto(no, "RPS");
  const int mes = Inteiro(no, "MESCOMP");
  const int ano = Inteiro(no, "ANOCOMP");
  if (mes > 0 && ano > 0) rtl::TryEncodeDate(ano, mes, 1, n.Competencia);
  std::string data = Texto(no, "DATA");
  const std::string hora = Texto(no, "HORA");
  if (TemDigito(hora)) data += " " + hora;
  if (TemDigito(data)) n.DataEmissao = DataHoraBrasil(data);
  n.OptanteSimplesNacional = Texto(no, "PRESTSUPERSIMP") == "S" ? snSim : snNao;
  n.OutrasInformacoes = ComQuebras(Texto(no, "OBSSERVICO"));
  s.ItemListaServico = Texto(no, "ATIVCOD");
  s.xItemListaServico = Texto(no, "ATIVDESC");
  const std::string municipio = Texto(no, "TOMMUNICIPIOCOD");
  s.CodigoMunicipio = municipio;
  s.MunicipioIncidencia = rtl::StrToIntDef(municipio, 0);
  n.Tomador.Endereco.CodigoMunicipio = municipio;
  const std::string retido = Texto(no, "RETIDO");
  if (retido == "N") v.IssRetido = stNormal;
  else if (retido == "S") v.IssRetido = stRetencao;
  v.BaseCalculo = Decimal(no, "BASECALC");
  v.ValorServicos = Decimal(no, "VALORTOTALSERVICOS");
  v.ValorIss = Decimal(no, "IMPOSTO");
  v.ValorDeducoes = Decimal(no, "DEDUCAO");
  v.valorOutrasRetencoes = Decimal(no, "RETENCAO");
  v.ValorIssRetido = v.valorOutrasRetencoes;
  v.ValorPis = Decimal(no, "PIS");
  v.ValorCofins = Decimal(no, "COFINS");
  v.ValorInss = Decimal(no, "INSS");
  v.ValorIr = Decimal(no, "IR");
  v.ValorCsll = Decimal(no, "CSLL");
  double outras = 0;
  for (const char* tag : {"ICMS", "IOF", "CIDE", "OUTROSTRIBUTOS", "OUTRASRETENCOES", "IPI"})
    outras += Decimal(no, tag);
  v.Aliquota = Decimal(no, "ALIQUOTA", tcDe4);
  n.Prestador.RazaoSocial = Texto(no, "PRESTNOMERAZAO");
  n.Prestador.NomeFantasia = n.Prestador.RazaoSocial;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = Texto(no, "PRESTCPFCNPJ");
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = Texto(no, tagInscricaoPrestador_);
  TEndereco& pe = n.Prestador.Endereco;
  pe.Endereco = Texto(no, "PRESTPREFIXODESC") + " " + Texto(no, "PRESTLOGDESC");
  pe.Numero = Texto(no, "PRESTNUMERO");
  pe.Bairro = Texto(no, "PRESTBAIRRODESC");
  pe.CodigoMunicipio = Texto(no, "PRESTMUNICIPIOCOD");
  pe.xMunicipio = Texto(no, "PRESTMUNICIPIODESC");
  pe.UF = Texto(no, "PRESTMUNICIPIOUF");
  pe.CEP = Texto(no, "PRESTCEP");
  TDadosTomador& t = n.Tomador;
  t.RazaoSocial = Texto(no, "TOMNOMERAZAO");
  t.IdentificacaoTomador.CpfCnpj = Texto(no, "TOMCPFCNPJ");
  t.IdentificacaoTomador.InscricaoMunicipal = Texto(no, "TOMINSCRICAOMUN");
  t.Endereco.Endereco = Texto(no, "TOMPREFIXODESC") + " " + Texto(no, "TOMLOGDESC");
  t.Endereco.Numero = Texto(no, "TOMNUMERO");
  t.Endereco.Bairro = Texto(no, "TOMBAIRRODESC");
  t.Endereco.xMunicipio = Texto(no, "TOMMUNICIPIODESC");
  t.Endereco.UF = Texto(no, "TOMMUNICIPIOUF");
  t.Endereco.CEP = Texto(no, "TOMCEP");
  v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
  v.OutrasRetencoes += outras;
  if (const TRUViXmlNode* servicos = Filho(no, "SERVICOS")) {
    s.ItemServico.Clear();
    for (const TRUViXmlNode* x : Filhos(servicos, "SERVICO")) {
      TItemServicoCollectionItem& it = s.ItemServico.New();
      it.CodServ = Texto(x, "CODIGO");
      it.Descricao = ComQuebras(Texto(x, "DESCRICAO"));
      it.Quantidade = Decimal(x, "QUANTIDADE");
      it.ValorUnitario = Decimal(x, "VALOR");
      it.DescontoIncondicionado = Decimal(x, "DESCONTO");
      it.ValorTotal = it.Quantidade * it.ValorUnitario;
      it.Tributavel = snSim;
    }
  }
  ValoresFinais();
}

void TNFSeR_AssessorPublico::LerXmlRps(const TRUViXmlNode& raiz) {
  const TRUViXmlNode* no = Filho(Filho(&raiz, "NOTAS"), "NOTA");
  if (no == nullptr) no = &raiz;
  TNFSe& n = NFSe();
  TDadosServico& s = n.Servico;
  TValores& v = s.Valores;
  TDadosTomador& t = n.Tomador;
  n.NumeroLote = Texto(no, "LOTE");
  n.IdentificacaoRps.Numero = Texto(no, "SEQUENCIA");
  n.DataEmissao = DataHoraBrasil(Texto(no, "DATAEMISSAO") + " " + Texto(no, "HORAEMISSAO"));
  s.LocalPrestacao = Texto(no, "LOCAL") == "D" ? lpMunicipio : lpForaMunicipio;
  s.UFPrestacao = Texto(no, "UFFORA");
  s.MunicipioIncidencia = Inteiro(no, "MUNICIPIOFORA");
  n.Situacao = Inteiro(no, "SITUACAO");
  s.CodigoCnae = Texto(no, "ATIVIDADE");
  s.Discriminacao = ComQuebras(Texto(no, "OBSERVACAO"));
  v.IssRetido = Texto(no, "RETIDO") == "S" ? stRetencao : stNormal;
  v.Aliquota = Decimal(no, "ALIQUOTAAPLICADA");
  v.ValorDeducoes = Decimal(no, "DEDUCAO");
  v.valorOutrasRetencoes = Decimal(no, "IMPOSTO");
  v.ValorIssRetido = Decimal(no, "RETENCAO");
  v.ValorPis = Decimal(no, "PIS");
  v.ValorCofins = Decimal(no, "COFINS");
  v.ValorInss = Decimal(no, "INSS");
  v.ValorIr = Decimal(no, "IR");
  v.ValorCsll = Decimal(no, "CSLL");
  t.IdentificacaoTomador.CpfCnpj = Texto(no, "CPFCNPJ");
  t.IdentificacaoTomador.InscricaoEstadual = Texto(no, "RGIE");
  t.RazaoSocial = Texto(no, "NOMERAZAO");
  t.NomeFantasia = Texto(no, "NOMEFANTASIA");
  t.Endereco.CodigoMunicipio = Texto(no, "MUNICIPIO");
  t.Endereco.Bairro = Texto(no, "BAIRRO");
  t.Endereco.CEP = Texto(no, "CEP");
  t.Endereco.TipoLogradouro = Texto(no, "PREFIXO");
  t.Endereco.Endereco = Texto(no, "LOGRADOURO");
  t.Endereco.Complemento = Texto(no, "COMPLEMENTO");
  t.Endereco.Numero = Texto(no, "NUMERO");
  t.Contato.Email = Texto(no, "EMAIL");
  n.Vencimento = DataHora(no, "DATAVENCIMENTO", tcDatVcto);
  if (const TRUViXmlNode* servicos = Filho(no, "SERVICOS")) {
    s.ItemServico.Clear();
    for (const TRUViXmlNode* x : Filhos(servicos, "SERVICO")) {
      TItemServicoCollectionItem& it = s.ItemServico.New();
      it.Descricao = ComQuebras(Texto(x, "DESCRICAO"));
      it.ValorUnitario = Decimal(x, "VALORUNIT");
      it.Quantidade = Decimal(x, "QUANTIDADE", tcDe4);
      it.ValorTotal = it.ValorUnitario * it.Quantidade;
      it.DescontoIncondicionado = Decimal(x, "DESCONTO");
    }
  }
}

bool TNFSeR_AssessorPublico::LerIni() {
  rtl::TMemIniFile ini;
  CarregarIni(ini);
  TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  const std::string& quebra = p.GetConfigGeral().QuebradeLinha;
  bool ok = false;
  FpTipoXML = ini.ReadString("IdentificacaoNFSe", "TipoXML", "");
  const bool ehNFSe = FpTipoXML == "NFSE";
  tpXML = ehNFSe ? txmlNFSe : txmlRPS;
  n.tpXML = tpXML;
  TDadosServico& sv = n.Servico;
  TValores& v = sv.Valores;

  if (ehNFSe)
    if (const ini::TSecao s(ini, "NFSeCancelamento"); s.Existe()) {
      n.NfseCancelamento.DataHora = s.DataHoraEstrita("DataHora", 0);
      n.MotivoCancelamento = s.S("MotivoCancelamento");
      n.JustificativaCancelamento = s.S("JustificativaCancelamento");
      n.NfseCancelamento.Sucesso = n.NfseCancelamento.DataHora > 0 ||
                                   !rtl::Trim(n.MotivoCancelamento).empty() ||
                                   !rtl::Trim(n.JustificativaCancelamento).empty();
      if (n.NfseCancelamento.Sucesso) n.SituacaoNfse = snCancelado;
    }
  if (const ini::TSecao s(ini, "IdentificacaoNFSe"); s.Existe()) {
    n.NumeroLote = s.S("NumeroLote");
    if (ehNFSe) {
      n.Link = s.S("Link");
      n.Numero = s.S("Numero");
      n.SituacaoNfse = StrToStatusNFSe(ok, s.S("StatusNFSe"));
      n.CodigoVerificacao = s.S("CodigoVerificacao");
      n.InfID.ID = NomeArquivoSeguro(n.Numero);
    }
  }
  if (const ini::TSecao s(ini, "IdentificacaoRps"); s.Existe()) {
    n.IdentificacaoRps.Numero = s.S("Numero", "0");
    s.DSeTiver("DataEmissao", n.DataEmissao);
    n.Situacao = s.I("Situacao", 0);
    s.DSeTiver("Vencimento", n.Vencimento);
    if (ehNFSe) {
      n.OutrasInformacoes = Trocar(s.S("OutrasInformacoes"), quebra, "\r\n");
      s.DSeTiver("Competencia", n.Competencia);
    }
  }
  if (ehNFSe)
    if (const ini::TSecao s(ini, "DadosPrestador"); s.Existe()) {
      TDadosPrestador& d = n.Prestador;
      n.OptanteSimplesNacional = p.StrToSimNao(ok, s.S("OptanteSN", "1"));
      d.RazaoSocial = s.S("RazaoSocial");
      d.NomeFantasia = s.S("NomeFantasia");
      d.IdentificacaoPrestador.CpfCnpj = s.S("CNPJ");
      d.IdentificacaoPrestador.InscricaoMunicipal = s.S("InscricaoMunicipal");
      d.Endereco.Endereco = s.S("Logradouro");
      d.Endereco.Numero = s.S("Numero");
      d.Endereco.Bairro = s.S("Bairro");
      d.Endereco.CodigoMunicipio = s.S("CodigoMunicipio");
      d.Endereco.xMunicipio = s.S("xMunicipio");
      d.Endereco.UF = s.S("UF");
      d.Endereco.CEP = s.S("CEP");
    }
  if (const ini::TSecao s(ini, "Tomador"); s.Existe()) {
    TDadosTomador& t = n.Tomador;
    t.IdentificacaoTomador.CpfCnpj = s.S("CNPJCPF");
    t.IdentificacaoTomador.InscricaoEstadual = s.S("InscricaoEstadual");
    t.RazaoSocial = s.S("RazaoSocial");
    t.NomeFantasia = s.S("NomeFantasia");
    t.Endereco.CodigoMunicipio = s.S("CodigoMunicipio");
    t.Endereco.Bairro = s.S("Bairro");
    t.Endereco.CEP = s.S("CEP");
    t.Endereco.TipoLogradouro = s.S("TipoLogradouro");
    t.Endereco.Endereco = s.S("Logradouro");
    t.Endereco.Complemento = s.S("Complemento");
    t.Endereco.Numero = s.S("Numero");
    t.Contato.Email = s.S("Email");
    if (ehNFSe) {
      t.IdentificacaoTomador.InscricaoMunicipal = s.S("InscricaoMunicipal");
      t.Endereco.xMunicipio = s.S("xMunicipio");
      t.Endereco.UF = s.S("UF");
    }
  }
  if (const ini::TSecao s(ini, "Servico"); s.Existe()) {
    sv.CodigoMunicipio = s.S("CodigoMunicipio");
    sv.MunicipioIncidencia = s.I("MunicipioIncidencia", 0);
    sv.LocalPrestacao = StrToLocalPrestacao(ok, s.S("LocalPrestacao", "1"));
    sv.UFPrestacao = s.S("UFPrestacao");
    sv.CodigoCnae = s.S("CodigoCnae");
    sv.Discriminacao = Trocar(s.S("Discriminacao"), quebra, "\r\n");
    if (ehNFSe) {
      sv.ItemListaServico = s.S("ItemListaServico");
      sv.xItemListaServico = s.S("xItemListaServico");
    }
  }
  if (const ini::TSecao s(ini, "Valores"); s.Existe()) {
    // An absent key is no retention: the base table would read its default as retained.
    const std::string retido = s.S("ISSRetido");
    v.IssRetido = retido.empty() ? stNormal : p.StrToSituacaoTributaria(ok, retido);
    v.Aliquota = s.N("Aliquota");
    v.ValorDeducoes = s.N("ValorDeducoes");
    v.valorOutrasRetencoes = s.N("valorOutrasRetencoes");
    v.ValorIssRetido = s.N("ValorIssRetido");
    v.ValorPis = s.N("ValorPis");
    v.ValorCofins = s.N("ValorCofins");
    v.ValorInss = s.N("ValorInss");
    v.ValorIr = s.N("ValorIr");
    v.ValorCsll = s.N("ValorCsll");
    if (ehNFSe) {
      v.BaseCalculo = s.N("BaseCalculo");
      v.ValorServicos = s.N("ValorServicos");
      v.ValorIss = s.N("ValorIss");
      v.OutrasRetencoes = s.N("OutrasRetencoes");
      v.RetencoesFederais = v.ValorPis + v.ValorCofins + v.ValorInss + v.ValorIr + v.ValorCsll;
    }
  }
  for (int i = 1;; ++i) {
    const ini::TSecao s(ini, "Itens" + rtl::PadLeft(std::to_string(i), 3, '0'));
    const std::string descricao = s.S("Descricao", "FIM");
    if (descricao == "FIM") break;
    TItemServicoCollectionItem& it = sv.ItemServico.New();
    it.Descricao = Trocar(descricao, quebra, "\r\n");
    it.ValorUnitario = s.N("ValorUnitario");
    it.Quantidade = s.N("Quantidade");
    it.DescontoIncondicionado = s.N("DescontoIncondicionado");
    if (ehNFSe) {
      it.CodServ = s.S("CodServico");
      it.ValorTotal = it.Quantidade * it.ValorUnitario;
      it.Tributavel = snSim;
    }
  }
  if (ehNFSe) {
    if (v.IssRetido == stRetencao) v.ValorIssRetido = v.ValorIss;
    else if (v.IssRetido == stNormal) v.ValorIssRetido = 0;
    ValoresFinais();
  }
  return true;
}

// ---- Web service ----------------------------------------------------------------------------

std::string TRUViNFSeXWebserviceAssessorPublico::DadosUsuario() const {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return "<nfse:Usuario>" + EscaparValorXml(e.WSUser) + "</nfse:Usuario><nfse:Senha>" +
         rtl::MD5Hex(rtl::Utf8ToCp1252(e.WSSenha), false) + "</nfse:Senha>";
}

std::string TRUViNFSeXWebserviceAssessorPublico::Executar(int operacao, const std::string& msg) {
  SetMsgOrig(msg);
  const std::string corpo = "<nfse:Nfse.Execute><nfse:Operacao>" + std::to_string(operacao) +
                            "</nfse:Operacao>" + DadosUsuario() + "<nfse:Webxml>" +
                            // Escaped in full: a value's own "&amp;" must reach the
                            // service's document as it was written.
                            EscaparValorXml(msg) + "</nfse:Webxml></nfse:Nfse.Execute>";
  return TRUViNFSeXWebservice::Executar("nfseaction/ANFSE.Execute", corpo, {},
                                        {"xmlns:nfse=\"nfse\""});
}

std::string TRUViNFSeXWebserviceAssessorPublico::Recepcionar(const std::string&,
                                                             const std::string& m) {
  return Executar(1, m);
}
std::string TRUViNFSeXWebserviceAssessorPublico::Cancelar(const std::string&,
                                                          const std::string& m) {
  return Executar(2, m);
}
std::string TRUViNFSeXWebserviceAssessorPublico::ConsultarLote(const std::string&,
                                                               const std::string& m) {
  return Executar(3, m);
}
std::string TRUViNFSeXWebserviceAssessorPublico::ConsultarNFSe(const std::string&,
                                                               const std::string& m) {
  return Executar(4, m);
}

std::string TRUViNFSeXWebserviceAssessorPublico::TratarXmlRetornado(const std::string& aXML) {
  return LimparRetornoProprio(TRUViNFSeXWebserviceSoap11::TratarXmlRetornado(aXML), false);
}

// ---- Provider -------------------------------------------------------------------------------

void TRUViNFSeProviderAssessorPublico::DefinirConfiguracao() {
  TRUViNFSeProviderProprio::DefinirConfiguracao();
  TConfigGeral& g = ConfigGeral();
  g.UseCertificateHTTP = false;
  g.ModoEnvio = meLoteAssincrono;
  g.DetalharServico = true;
  g.QuebradeLinha = "\r\n";
  g.Autenticacao.RequerCertificado = false;
  g.Autenticacao.RequerLogin = true;
  TRUViNFSeXServicosDispobilizados& s = g.ServicosDisponibilizados;
  s.EnviarLoteAssincrono = s.ConsultarLote = s.ConsultarNfse = s.CancelarNfse = true;
  g.Particularidades.PermiteMaisDeUmServico = true;
  ConfigMsgDados().UsarNumLoteConsLote = true;
  DefinirTodosNameSpaces("");
  ConfigSchemas().Validar = false;
}

std::unique_ptr<TNFSeWClass> TRUViNFSeProviderAssessorPublico::CriarGravadorXml(TNFSe& aNFSe) {
  auto w = TNFSeWClass::Criar<TNFSeW_AssessorPublico>(*this);
  w->SetNFSe(aNFSe);
  return w;
}

std::unique_ptr<TNFSeRClass> TRUViNFSeProviderAssessorPublico::CriarLeitorXml(TNFSe& aNFSe) {
  auto r = TNFSeRClass::Criar<TNFSeR_AssessorPublico>(*this);
  r->SetNFSe(aNFSe);
  return r;
}

std::unique_ptr<TRUViNFSeXWebservice> TRUViNFSeProviderAssessorPublico::CriarClienteWebService(
    TMetodo metodo) {
  return std::make_unique<TRUViNFSeXWebserviceAssessorPublico>(Owner(), metodo,
                                                               URLObrigatoria(metodo));
}

std::string TRUViNFSeProviderAssessorPublico::PrepararRpsParaLote(const std::string& xml) {
  return "<NOTA>" + ConteudoDoElemento(xml, "NOTA") + "</NOTA>";
}

std::string TRUViNFSeProviderAssessorPublico::Inscricao() {
  const TEmitenteConfNFSe& e = Owner().Configuracoes().Geral().Emitente();
  return EscaparValorXml(e.CodigoImobiliario.empty() ? e.InscMun : e.CodigoImobiliario);
}

void TRUViNFSeProviderAssessorPublico::GerarMsgDadosEmitir(TNFSeEmiteResponse& r,
                                                           TNFSeParamsResponse& p) {
  const std::string data = ConteudoDoElemento(p.Xml, "DATAEMISSAO");
  const int mes = rtl::StrToInt(data.substr(std::min<size_t>(3, data.size()), 2));
  const int ano = rtl::StrToInt(data.substr(std::min<size_t>(6, data.size()), 4));
  r.ArquivoEnvio = "<NFSE><IDENTIFICACAO><MESCOMP>" + rtl::PadLeft(std::to_string(mes), 2, '0') +
                   "</MESCOMP><ANOCOMP>" + std::to_string(ano) + "</ANOCOMP><INSCRICAO>" +
                   Inscricao() + "</INSCRICAO><VERSAO>1.00</VERSAO></IDENTIFICACAO><NOTAS>" +
                   p.Xml + "</NOTAS></NFSE>";
}

void TRUViNFSeProviderAssessorPublico::LerMensagensRetorno(const TRUViXmlNode* raiz,
                                                           TNFSeWebserviceResponse& r,
                                                           const std::string& elementoLista,
                                                           const std::string& elementoMensagem) {
  const TRUViXmlNode* grupo = elementoLista.empty() ? nullptr : Filho(raiz, elementoLista);
  if (grupo == nullptr) grupo = raiz;
  for (const TRUViXmlNode* item : Filhos(grupo, elementoMensagem))
    AdicionarErro(r, "", Texto(item, "ERRO"));
}

void TRUViNFSeProviderAssessorPublico::TratarRetornoEmitir(TNFSeEmiteResponse& r) {
  const bool inconsistencias = r.ArquivoRetorno.find("<INCONSISTENCIA>") != std::string::npos;
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    const TRUViXmlNode* mensagem = Filho(&raiz, "Mensagem");
    if (inconsistencias) {
      if (mensagem != nullptr) LerMensagensRetorno(mensagem, r, "NFSE", "INCONSISTENCIA");
    } else {
      r.Protocolo = mensagem == nullptr ? "" : rtl::Trim(mensagem->Content());
    }
    r.Sucesso = r.Erros.Count() == 0;
  });
}

void TRUViNFSeProviderAssessorPublico::LerNotas(TNFSeWebserviceResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    const TRUViXmlNode* mensagem = Filho(&raiz, "Mensagem");
    if (mensagem != nullptr) LerMensagensRetorno(mensagem, r, "NFSE", "INCONSISTENCIA");
    r.Sucesso = r.Erros.Count() == 0;
    const std::vector<TRUViXmlNode*> notas = Filhos(Filho(mensagem, "NFSE"), "NOTA");
    if (notas.empty()) return AdicionarErro(r, "X203", "Não foi retornado nenhuma NFSe.");
    for (const TRUViXmlNode* nota : notas) {
      TNotaFiscal& n = CarregarNFSeRetornada(
          Owner().NotasFiscais().FindByNFSe(Texto(nota, "COD")), nota->OuterXml());
      SalvarArquivoNFSe(n);
    }
  });
}

void TRUViNFSeProviderAssessorPublico::PrepararConsultaLoteRps(TNFSeConsultaLoteRpsResponse& r) {
  if (r.NumeroLote.empty()) return AdicionarErro(r, "X111", "Número do Lote não informado.");
  r.ArquivoEnvio = "<NFSE><IDENTIFICACAO><INSCRICAO>" + Inscricao() + "</INSCRICAO><LOTE>" +
                   EscaparValorXml(r.NumeroLote) + "</LOTE></IDENTIFICACAO></NFSE>";
}

void TRUViNFSeProviderAssessorPublico::TratarRetornoConsultaLoteRps(
    TNFSeConsultaLoteRpsResponse& r) {
  LerNotas(r);
}

void TRUViNFSeProviderAssessorPublico::PrepararConsultaNFSePorNumero(
    TNFSeConsultaNFSeResponse& r) {
  const TInfConsultaNFSe& i = r.InfConsultaNFSe;
  if (i.NumeroLote.empty()) return AdicionarErro(r, "X111", "Número do Lote não informado.");
  if (i.NumeroIniNFSe.empty()) return AdicionarErro(r, "X108", "Número da NFSe não informado.");
  r.Metodo = tmConsultarNFSe;
  r.ArquivoEnvio = "<NFSE><IDENTIFICACAO><INSCRICAO>" + Inscricao() + "</INSCRICAO><LOTE>" +
                   EscaparValorXml(i.NumeroLote) + "</LOTE><SEQUENCIA>" +
                   EscaparValorXml(i.NumeroIniNFSe) + "</SEQUENCIA></IDENTIFICACAO></NFSE>";
}

void TRUViNFSeProviderAssessorPublico::TratarRetornoConsultaNFSePorNumero(
    TNFSeConsultaNFSeResponse& r) {
  LerNotas(r);
}

void TRUViNFSeProviderAssessorPublico::PrepararCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  const TInfCancelamento& i = r.InfCancelamento;
  if (i.NumeroRps == 0) return AdicionarErro(r, "X102", "Número do RPS/DPS não informado.");
  if (i.NumeroLote.empty()) return AdicionarErro(r, "X111", "Número do Lote não informado.");
  if (i.MotCancelamento.empty())
    return AdicionarErro(r, "X110", "Motivo do Cancelamento não informado.");
  r.ArquivoEnvio = "<NFSE><IDENTIFICACAO><INSCRICAO>" + Inscricao() + "</INSCRICAO><LOTE>" +
                   EscaparValorXml(i.NumeroLote) + "</LOTE><SEQUENCIA>" +
                   std::to_string(i.NumeroRps) + "</SEQUENCIA><OBSERVACAO>" +
                   EscaparValorXml(i.MotCancelamento) + "</OBSERVACAO></IDENTIFICACAO></NFSE>";
}

void TRUViNFSeProviderAssessorPublico::TratarRetornoCancelaNFSe(TNFSeCancelaNFSeResponse& r) {
  LerRetorno(r, [&](TRUViXmlNode& raiz) {
    const TRUViXmlNode* mensagem = Filho(&raiz, "Mensagem");
    const TRUViXmlNode* grupo = mensagem != nullptr ? Filho(mensagem, "NFSE") : Filho(&raiz, "NFSE");
    if (grupo == nullptr) return;
    LerMensagensRetorno(grupo, r, "", "INCONSISTENCIA");
    r.Sucesso = r.Erros.Count() == 0;
  });
}

}  // namespace nfse
