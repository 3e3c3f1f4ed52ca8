#include "fiscal/nfse/xml/nfsex_gravar_ini.h"

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

// The documentation entries: keys that FinalizarTexto turns into comment lines, and the
// end-of-section marker that becomes the section's closing blank line.
constexpr const char* kDocSecao = "RUViDocO";
constexpr const char* kDocIndice = "RUViDocI";
constexpr const char* kDocCampo = "RUViDocF";
constexpr const char* kPularLinha = "RUViPularLinha";

constexpr const char* kLegendaPessoa =
    "1=PF Nao Identificada; 2=PF; 3=PJ do Municipio; 4=PJ fora Municipio; 5=PJ fora Pais";
constexpr const char* kLegendaSimples = "1=Nao Optante; 2=OptanteMEI; 3 =Optante MEEPP";

// Points the writer at a document for one call and back at the previous one afterwards.
struct TUsarIni {
  TUsarIni(rtl::TMemIniFile*& atual, rtl::TMemIniFile& novo) : atual_(atual), anterior_(atual) {
    atual_ = &novo;
  }
  ~TUsarIni() { atual_ = anterior_; }
  rtl::TMemIniFile*& atual_;
  rtl::TMemIniFile* anterior_;
};

std::string IndiceGravarIni(int i, int digitos) { return rtl::IntToStrZero(i, digitos); }

bool Vazio(const std::string& s) { return rtl::Trim(s).empty(); }

}  // namespace

// The INI writer's sink for the IBS/CBS walk: its sections documented, tested and closed.
class TEscritaIni : public ibscbsini::TEscrita {
public:
  explicit TEscritaIni(TNFSeIniWriter& w) : w_(w) {}
  bool Abrir(const std::string& secao, const char* comentario, bool temDados) override {
    if (comentario != nullptr) return w_.SecaoOpcional(secao, comentario, temDados);
    w_.Secao(secao);
    return true;
  }
  void Fechar() override { w_.PularLinha(); }
  void Indice(const std::string& base, int digitos, int maximo) override {
    w_.DocumentarIndice(base, digitos, maximo);
  }
  bool Completo() const override { return true; }
  void Texto(const std::string& chave, const std::string& valor) override { w_.Texto(chave, valor); }
  void Inteiro(const std::string& chave, int64_t valor) override { w_.Inteiro(chave, valor); }
  void Numero(const std::string& chave, double valor) override { w_.Numero(chave, valor); }
  void Data(const std::string& chave, rtl::TDateTime valor) override { w_.Data(chave, valor); }

private:
  TNFSeIniWriter& w_;
};

TNFSeIniWriter::TNFSeIniWriter(IRUViNFSeXProvider& provider) : TNFSeWClass(provider) {}

TNFSeIniWriter::~TNFSeIniWriter() = default;

// ---- Keys ---------------------------------------------------------------------------------

void TNFSeIniWriter::Texto(const std::string& chave, const std::string& valor) {
  // A raw line break would end the entry and start a line the reader takes for another key
  // or section; it stands as the provider's line-break text instead.
  std::string v = valor;
  if (v.find_first_of("\r\n") != std::string::npos) {
    const std::string& quebra = Provider().GetConfigGeral().QuebradeLinha;
    v = Trocar(v, "\r\n", quebra);
    v = Trocar(v, "\r", quebra);
    v = Trocar(v, "\n", quebra);
  }
  ini_->WriteString(secao_, chave, v);
}

void TNFSeIniWriter::Inteiro(const std::string& chave, int64_t valor) {
  ini_->WriteString(secao_, chave, rtl::IntToStr(valor));
}

void TNFSeIniWriter::Numero(const std::string& chave, double valor) {
  ini_->WriteString(secao_, chave, rtl::FloatToStr(valor, rtl::DefaultFormatSettings()));
}

void TNFSeIniWriter::Data(const std::string& chave, rtl::TDateTime valor) {
  ini_->WriteString(secao_, chave, rtl::DateToStr(valor, rtl::DefaultFormatSettings()));
}

void TNFSeIniWriter::DataHora(const std::string& chave, rtl::TDateTime valor) {
  ini_->WriteString(secao_, chave, rtl::DateTimeToStr(valor, rtl::DefaultFormatSettings()));
}

void TNFSeIniWriter::Flag(const std::string& chave, bool valor) {
  ini_->WriteString(secao_, chave, valor ? "1" : "0");
}

void TNFSeIniWriter::PularLinha() { ini_->WriteString(secao_, kPularLinha, "PL"); }

void TNFSeIniWriter::DocumentarSecao(const std::string& sufixo) {
  if (Documentar) ini_->WriteString(secao_, kDocSecao, "Seção Opcional que contem dados " + sufixo);
}

void TNFSeIniWriter::DocumentarCampo(int numero, const std::string& texto) {
  if (Documentar) ini_->WriteString(secao_, kDocCampo + rtl::IntToStr(numero), texto);
}

void TNFSeIniWriter::DocumentarIndice(const std::string& base, int digitos, int maximo) {
  if (!Documentar) return;
  const int casas = static_cast<int>(rtl::IntToStr(maximo).size());
  secao_ = base + IndiceGravarIni(1, digitos);
  ini_->WriteString(secao_, kDocIndice,
                    "O Indice varia de " + IndiceGravarIni(1, casas) + " até " + IndiceGravarIni(maximo, casas) +
                        ", deve ser informado com " + rtl::IntToStr(casas) + " digito(s).");
}

std::string TNFSeIniWriter::TrocarQuebraDeLinha(const std::string& texto) const {
  return Trocar(texto, "\r\n", Provider().GetConfigGeral().QuebradeLinha);
}

bool TNFSeIniWriter::SecaoOpcional(const std::string& nome, const std::string& sufixo,
                                   bool temDados) {
  Secao(nome);
  DocumentarSecao(sufixo);
  return temDados || GerarSecaoOpcional;
}

// ---- Whole text ---------------------------------------------------------------------------

std::string TNFSeIniWriter::GerarArquivoIni() {
  rtl::TMemIniFile ini;
  TUsarIni usar(ini_, ini);

  if (NFSe().tpXML == txmlRPS)
    GerarIniRps(ini);
  else
    GerarIniNFSe(ini);

  rtl::TStringList linhas;
  ini.GetStrings(linhas);
  std::string texto = linhas.Text();
  texto = rtl::StringReplace(texto, "\r\n\r\n", "\r\n", rtl::rfReplaceAll);
  return FinalizarTexto(std::move(texto));
}

std::string TNFSeIniWriter::FinalizarTexto(std::string texto) {
  texto = Trocar(texto, std::string(kDocSecao) + "=", "; ");
  texto = Trocar(texto, std::string(kDocIndice) + "=", "; ");
  for (int n = 10; n >= 1; --n) texto = Trocar(texto, kDocCampo + rtl::IntToStr(n) + "=", "; ");
  return Trocar(texto, std::string(kPularLinha) + "=PL", "");
}

void TNFSeIniWriter::GerarIniRps(rtl::TMemIniFile& ini) {
  GerarIdentificacaoNFSe(false);
  GerarParteRps(ini, false);
}

void TNFSeIniWriter::GerarIniNFSe(rtl::TMemIniFile& ini) {
  GerarIdentificacaoNFSe(true);
  GerarEmitente();
  GerarValoresNFSe();
  GerarNFSeCancelamento();
  GerarParteRps(ini, true);
}

void TNFSeIniWriter::GerarParteRps(rtl::TMemIniFile& ini, bool comOrgaoGerador) {
  GerarIdentificacaoRps();
  GerarNFSeSubstituicao();
  GerarRpsSubstituido();
  GerarPrestador();
  GerarTomador();
  GerarIntermediario();
  GerarItens();
  if (comOrgaoGerador) GerarOrgaoGerador();
  GerarDocumentosDeducao();
  GerarTribMun();
  GerarTribFederal();
  GerarTotTrib();
  GerarDeducoes();
  GerarLocacao();
  GerarRodoviaria();
  GerarComercioExterior();
  GerarConstrucaoCivil();
  GerarEvento();
  GerarInformacoesComplementares();
  GerarItensPedido();
  GerarIBSCBS(ini);
  GerarQuartos();
  GerarDespesas();
  GerarGenericos();
  GerarImpostos();
  GerarEmails();
  GerarTransportadora();
  GerarCondicaoPagamento();
  GerarParcelas();
}

// ---- Identification -----------------------------------------------------------------------

void TNFSeIniWriter::GerarIdentificacaoNFSe(bool completo) {
  const TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  Secao("IdentificacaoNFSe");
  DocumentarCampo(1, "RPS ou DPS = Recibo ou Declaração; NFSE = Nota Fiscal");
  if (!completo) {
    Texto("TipoXML", "RPS");
    PularLinha();
    return;
  }
  const TinfNFSe& inf = n.infNFSe;
  Texto("TipoXML", "NFSE");
  Texto("Numero", n.Numero);
  Texto("NumeroLote", n.NumeroLote);
  Texto("StatusNFSe", StatusNFSeToStr(n.SituacaoNfse));
  if (!n.CodigoVerificacao.empty()) Texto("CodigoVerificacao", n.CodigoVerificacao);
  Texto("Id", inf.ID);
  Texto("xLocEmi", inf.xLocEmi);
  Texto("xLocPrestacao", inf.xLocPrestacao);
  Texto("nNFSe", inf.nNFSe);
  Inteiro("cLocIncid", inf.cLocIncid);
  Texto("xLocIncid", inf.xLocIncid);
  Texto("xTribNac", inf.xTribNac);
  Texto("xTribMun", inf.xTribMun);
  Texto("xNBS", inf.xNBS);
  Texto("verAplic", inf.verAplic);
  Texto("ambGer", ambGerToStr(inf.ambGer));
  Texto("tpEmis", tpEmisToStr(inf.tpEmis));
  Texto("procEmi", procEmiToStr(inf.procEmi));
  Inteiro("cStat", inf.cStat);
  DataHora("dhProc", inf.dhProc);
  Texto("nDFSe", inf.nDFSe);
  if (!n.NfseSubstituida.empty()) Texto("NfseSubstituida", n.NfseSubstituida);
  if (!n.NfseSubstituidora.empty()) Texto("NfseSubstituidora", n.NfseSubstituidora);
  Numero("ValorCredito", n.ValorCredito);
  Texto("ChaveAcesso", n.ChaveAcesso);
  Texto("Link", n.Link);
  Texto("DescricaoCodigoTributacaoMunicipio", n.DescricaoCodigoTributacaoMunicipio);
  Texto("refNF", n.refNF);
  Texto("TipoEmissao", TipoEmissaoNFSeToStr(n.TipoEmissao));
  Texto("EmpreitadaGlobal", EmpreitadaGlobalToStr(n.EmpreitadaGlobal));
  Texto("ModeloNFSe", n.ModeloNFSe);
  Texto("Canhoto", CanhotoToStr(n.Canhoto));
  if (!Vazio(n.Assinatura)) Texto("Assinatura", n.Assinatura);
  Texto("Transacao", p.SimNaoToStr(n.Transacao));
  PularLinha();
}

void TNFSeIniWriter::GerarIdentificacaoRps() {
  const TNFSe& n = NFSe();
  IRUViNFSeXProvider& p = Provider();
  Secao("IdentificacaoRps");
  Texto("Numero", n.IdentificacaoRps.Numero);
  Texto("Serie", n.IdentificacaoRps.Serie);
  DataHora("DataEmissaoRPS", n.DataEmissaoRps);
  DataHora("Competencia", n.Competencia);
  Texto("verAplic", n.verAplic);
  Texto("tpEmit", tpEmitToStr(n.tpEmit));
  Texto("cMotivoEmisTI", cMotivoEmisTIToStr(n.cMotivoEmisTI));
  Texto("cLocEmi", n.cLocEmi);
  Texto("SituacaoTrib", p.SituacaoTribToStr(n.SituacaoTrib));
  Texto("Producao", p.SimNaoToStr(n.Producao));
  Texto("Status", p.StatusRPSToStr(n.StatusRps));
  Texto("OutrasInformacoes", TrocarQuebraDeLinha(n.OutrasInformacoes));
  Texto("TipoTributacaoRps", p.TipoTributacaoRPSToStr(n.TipoTributacaoRPS));
  Texto("TipoRecolhimento", n.TipoRecolhimento);
  Texto("SeriePrestacao", n.SeriePrestacao);
  Texto("IdentificacaoRemessa", n.IdentificacaoRemessa);
  Texto("Tipo", p.TipoRPSToStr(n.IdentificacaoRps.Tipo));
  Data("Vencimento", n.Vencimento > 0 ? n.Vencimento : rtl::Date());
  Data("DataPagamento", n.DataPagamento > 0 ? n.DataPagamento : rtl::Date());
  DataHora("dhRecebimento", n.dhRecebimento > 0 ? n.dhRecebimento : rtl::Now());
  Texto("NaturezaOperacao", NaturezaOperacaoToStr(n.NaturezaOperacao));
  Numero("PercentualCargaTributariaMunicipal", n.PercentualCargaTributariaMunicipal);
  Numero("ValorCargaTributariaMunicipal", n.ValorCargaTributariaMunicipal);
  Numero("PercentualCargaTributariaEstadual", n.PercentualCargaTributariaEstadual);
  Numero("ValorCargaTributariaEstadual", n.ValorCargaTributariaEstadual);
  Texto("RegRec", RegRecToStr(n.RegRec));
  Texto("FrmRec", FrmRecToStr(n.FrmRec));
  Texto("InformacoesComplementares", n.InformacoesComplementares);
  Inteiro("Situacao", n.Situacao);
  Texto("EqptoRecibo", n.EqptoRecibo);
  Inteiro("TipoNota", n.TipoNota);
  Texto("SiglaUF", n.SiglaUF);
  Inteiro("EspecieDocumento", n.EspecieDocumento);
  Inteiro("SerieTalonario", n.SerieTalonario);
  Inteiro("FormaPagamento", n.FormaPagamento);
  Inteiro("NumeroParcelas", n.NumeroParcelas);
  Inteiro("id_sis_legado", n.id_sis_legado);
  Texto("DeducaoMateriais", p.SimNaoToStr(n.DeducaoMateriais));
  PularLinha();
}

void TNFSeIniWriter::GerarNFSeSubstituicao() {
  const TSubstituicao& s = NFSe().subst;
  if (!SecaoOpcional("NFSeSubstituicao", "da NFSe Substituição.", !Vazio(s.chSubstda))) return;
  Texto("chSubstda", s.chSubstda);
  Texto("cMotivo", cMotivoToStr(s.cMotivo));
  Texto("xMotivo", s.xMotivo);
  PularLinha();
}

void TNFSeIniWriter::GerarRpsSubstituido() {
  const TIdentificacaoRps& r = NFSe().RpsSubstituido;
  if (!SecaoOpcional("RpsSubstituido", "do RPS/DPS Substituido.", !r.Numero.empty())) return;
  Texto("Numero", r.Numero);
  Texto("Serie", r.Serie);
  Texto("Tipo", Provider().TipoRPSToStr(r.Tipo));
  PularLinha();
}

void TNFSeIniWriter::GerarNFSeCancelamento() {
  const TNFSe& n = NFSe();
  const TConfirmacaoCancelamento& c = n.NfseCancelamento;
  if (!SecaoOpcional("NFSeCancelamento", "da NFSe Cancelamento.",
                     c.DataHora > 0 || !Vazio(n.MotivoCancelamento)))
    return;
  Texto("MotivoCancelamento", n.MotivoCancelamento);
  Texto("JustificativaCancelamento", n.JustificativaCancelamento);
  Texto("CodigoCancelamento", n.CodigoCancelamento);
  Texto("NumeroNFSe", c.Pedido.IdentificacaoNfse.Numero);
  Texto("CNPJ", c.Pedido.IdentificacaoNfse.Cnpj);
  Texto("InscricaoMunicipal", c.Pedido.IdentificacaoNfse.InscricaoMunicipal);
  Texto("CodigoMunicipio", c.Pedido.IdentificacaoNfse.CodigoMunicipio);
  Texto("CodCancel", c.Pedido.CodigoCancelamento);
  Flag("Sucesso", c.Sucesso);
  DataHora("DataHora", c.DataHora);
  PularLinha();
}

// ---- Parties ------------------------------------------------------------------------------

void TNFSeIniWriter::GerarPrestador() {
  const TNFSe& n = NFSe();
  const TDadosPrestador& pr = n.Prestador;
  IRUViNFSeXProvider& p = Provider();
  Secao("Prestador");
  DocumentarCampo(1, kLegendaPessoa);
  Texto("TipoPessoa", p.TipoPessoaToStr(pr.IdentificacaoPrestador.Tipo));
  Texto("CNPJCPF", pr.IdentificacaoPrestador.CpfCnpj);
  Texto("InscricaoMunicipal", pr.IdentificacaoPrestador.InscricaoMunicipal);
  Texto("InscricaoEstadual", pr.IdentificacaoPrestador.InscricaoEstadual);
  Texto("NIF", pr.IdentificacaoPrestador.Nif);
  Texto("cNaoNIF", NaoNIFToStr(pr.IdentificacaoPrestador.cNaoNIF));
  Texto("CAEPF", pr.IdentificacaoPrestador.CAEPF);
  Texto("RazaoSocial", pr.RazaoSocial);
  Texto("NomeFantasia", pr.NomeFantasia);
  Texto("TipoLogradouro", pr.Endereco.TipoLogradouro);
  Texto("CodigoMunicipio", pr.Endereco.CodigoMunicipio);
  Texto("CEP", pr.Endereco.CEP);
  Inteiro("CodigoPais", pr.Endereco.CodigoPais);
  Texto("xPais", pr.Endereco.xPais);
  Texto("xMunicipio", pr.Endereco.xMunicipio);
  Texto("UF", pr.Endereco.UF);
  Texto("Logradouro", pr.Endereco.Endereco);
  Texto("Numero", pr.Endereco.Numero);
  Texto("Complemento", pr.Endereco.Complemento);
  Texto("Bairro", pr.Endereco.Bairro);
  Texto("DDD", pr.Contato.DDD);
  Texto("Telefone", pr.Contato.Telefone);
  Texto("Email", pr.Contato.Email);
  Texto("xSite", pr.Contato.xSite);
  DocumentarCampo(2, kLegendaSimples);
  Texto("opSimpNac", OptanteSNToStr(n.OptanteSN));
  Texto("OptanteSN", p.SimNaoToStr(n.OptanteSimplesNacional));
  Texto("OptanteMEISimei", p.SimNaoToStr(n.OptanteMEISimei));
  Texto("RegimeApuracaoSN", RegimeApuracaoSNToStr(n.RegimeApuracaoSN));
  Texto("RegimeEspTrib", p.RegimeEspecialTributacaoToStr(n.RegimeEspecialTributacao));
  if (n.DataOptanteSimplesNacional > 0)
    DataHora("DataOptanteSimplesNacional", n.DataOptanteSimplesNacional);
  Texto("crc", pr.crc);
  Texto("crc_estado", pr.crc_estado);
  Texto("IncentivadorCultural", p.SimNaoToStr(n.IncentivadorCultural));
  if (!pr.Anexo.empty()) Texto("Anexo", pr.Anexo);
  if (pr.ValorReceitaBruta > 0) Numero("ValorReceitaBruta", pr.ValorReceitaBruta);
  if (pr.DataInicioAtividade > 0) Data("DataInicioAtividade", pr.DataInicioAtividade);
  PularLinha();
}

void TNFSeIniWriter::GerarTomador() {
  const TDadosTomador& t = NFSe().Tomador;
  IRUViNFSeXProvider& p = Provider();
  if (!SecaoOpcional("Tomador", "do Tomador.", !t.IdentificacaoTomador.CpfCnpj.empty())) return;
  DocumentarCampo(1, kLegendaPessoa);
  const TIdentificacao& id = t.IdentificacaoTomador;
  Texto("TipoPessoa", p.TipoPessoaToStr(id.Tipo));
  Texto("CNPJCPF", id.CpfCnpj);
  Texto("InscricaoMunicipal", id.InscricaoMunicipal);
  Texto("InscricaoEstadual", id.InscricaoEstadual);
  Texto("NIF", id.Nif);
  Texto("cNaoNIF", NaoNIFToStr(id.cNaoNIF));
  Texto("CAEPF", id.CAEPF);
  Texto("DocEstrangeiro", id.DocEstrangeiro);
  Texto("RazaoSocial", t.RazaoSocial);
  Texto("NomeFantasia", t.NomeFantasia);
  Texto("EnderecoInformado", p.SimNaoOpcToStr(t.Endereco.EnderecoInformado));
  Texto("TipoLogradouro", t.Endereco.TipoLogradouro);
  Texto("CodigoMunicipio", t.Endereco.CodigoMunicipio);
  Texto("CEP", t.Endereco.CEP);
  Inteiro("CodigoPais", t.Endereco.CodigoPais);
  Texto("xPais", t.Endereco.xPais);
  Texto("xMunicipio", t.Endereco.xMunicipio);
  Texto("UF", t.Endereco.UF);
  Texto("Logradouro", t.Endereco.Endereco);
  Texto("Numero", t.Endereco.Numero);
  Texto("Complemento", t.Endereco.Complemento);
  Texto("Bairro", t.Endereco.Bairro);
  Texto("TipoBairro", t.Endereco.TipoBairro);
  Texto("PontoReferencia", t.Endereco.PontoReferencia);
  Texto("TipoTelefone", t.Contato.TipoTelefone);
  Texto("DDD", t.Contato.DDD);
  Texto("Telefone", t.Contato.Telefone);
  Texto("Email", t.Contato.Email);
  Texto("AtualizaTomador", p.SimNaoToStr(t.AtualizaTomador));
  Texto("TomadorExterior", p.SimNaoToStr(t.TomadorExterior));
  PularLinha();
}

void TNFSeIniWriter::GerarIntermediario() {
  const TDadosIntermediario& i = NFSe().Intermediario;
  if (!SecaoOpcional("Intermediario", "do Intermediário.", !i.Identificacao.CpfCnpj.empty()))
    return;
  Texto("CNPJCPF", i.Identificacao.CpfCnpj);
  Texto("InscricaoMunicipal", i.Identificacao.InscricaoMunicipal);
  Texto("NIF", i.Identificacao.Nif);
  Texto("cNaoNIF", NaoNIFToStr(i.Identificacao.cNaoNIF));
  Texto("CAEPF", i.Identificacao.CAEPF);
  Texto("RazaoSocial", i.RazaoSocial);
  Texto("CodigoMunicipio", i.Endereco.CodigoMunicipio);
  Texto("CEP", i.Endereco.CEP);
  Inteiro("CodigoPais", i.Endereco.CodigoPais);
  Texto("xPais", i.Endereco.xPais);
  Texto("xMunicipio", i.Endereco.xMunicipio);
  Texto("UF", i.Endereco.UF);
  Texto("Logradouro", i.Endereco.Endereco);
  Texto("Numero", i.Endereco.Numero);
  Texto("Complemento", i.Endereco.Complemento);
  Texto("Bairro", i.Endereco.Bairro);
  Texto("Telefone", i.Contato.Telefone);
  Texto("Email", i.Contato.Email);
  Texto("IssRetido", Provider().SituacaoTributariaToStr(i.IssRetido));
  PularLinha();
}

void TNFSeIniWriter::GerarEmitente() {
  const TDadosPessoa& e = NFSe().infNFSe.emit;
  Secao("Emitente");
  Texto("CNPJCPF", e.Identificacao.CpfCnpj);
  Texto("InscricaoMunicipal", e.Identificacao.InscricaoMunicipal);
  Texto("RazaoSocial", e.RazaoSocial);
  Texto("NomeFantasia", e.NomeFantasia);
  Texto("Logradouro", e.Endereco.Endereco);
  Texto("Numero", e.Endereco.Numero);
  Texto("Complemento", e.Endereco.Complemento);
  Texto("Bairro", e.Endereco.Bairro);
  Texto("CodigoMunicipio", e.Endereco.CodigoMunicipio);
  Texto("CEP", e.Endereco.CEP);
  Texto("xMunicipio", e.Endereco.xMunicipio);
  Texto("UF", e.Endereco.UF);
  Texto("Telefone", e.Contato.Telefone);
  Texto("Email", e.Contato.Email);
  PularLinha();
}

void TNFSeIniWriter::GerarValoresNFSe() {
  const TNFSe& n = NFSe();
  const TValoresNfse& v = n.infNFSe.valores;
  Secao("ValoresNFSe");
  Numero("BaseCalculo", n.ValoresNfse.BaseCalculo);
  Numero("Aliquota", n.ValoresNfse.Aliquota);
  Numero("ValorLiquidoNfse", n.ValoresNfse.ValorLiquidoNfse);
  Numero("ValorIss", n.ValoresNfse.ValorIss);
  Numero("vCalcDR", v.vCalcDR);
  Texto("tpBM", v.tpBM);
  Numero("vCalcBM", v.vCalcBM);
  Numero("vBC", v.BaseCalculo);
  Numero("pAliqAplic", v.Aliquota);
  Numero("vISSQN", v.ValorIss);
  Numero("vTotalRet", v.vTotalRet);
  Numero("vLiq", v.ValorLiquidoNfse);
  Texto("xOutInf", n.OutrasInformacoes);
  PularLinha();
}

// ---- Service items ------------------------------------------------------------------------

void TNFSeIniWriter::GerarItens() {
  TNFSe& n = NFSe();
  DocumentarIndice("Itens", 3, 999);
  if (n.Servico.ItemServico.Count() == 0) {
    GerarItemSemItens();
    // The note keeps one item from now on, so that its address section has an owner.
    n.Servico.ItemServico.New();
    GerarEnderecoServico(0);
    return;
  }
  for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) {
    GerarItem(i);
    GerarEnderecoServico(i);
  }
}

void TNFSeIniWriter::GerarItem(int indice) {
  const TNFSe& n = NFSe();
  const TItemServicoCollectionItem& it = n.Servico.ItemServico.Items(indice);
  IRUViNFSeXProvider& p = Provider();
  Secao("Itens" + IndiceGravarIni(indice + 1, 3));
  Texto("Descricao", TrocarQuebraDeLinha(it.Descricao));
  Texto("ItemListaServico", it.ItemListaServico);
  Texto("xItemListaServico", it.xItemListaServico);
  Texto("CodServico", it.CodServ);
  Texto("codLCServico", it.CodLCServ);
  Texto("CodigoCnae", it.idCnae.empty() ? it.CodigoCnae : it.idCnae);
  Texto("TipoUnidade", UnidadeToStr(it.TipoUnidade));
  Texto("Unidade", it.Unidade);
  Numero("Quantidade", it.Quantidade);
  Numero("ValorUnitario", it.ValorUnitario);
  Numero("QtdeDiaria", it.QtdeDiaria);
  Numero("ValorTaxaTurismo", it.ValorTaxaTurismo);
  Numero("AliquotaDeducoes", it.AliqDeducoes);
  Numero("ValorDeducoes", it.ValorDeducoes);
  Texto("xJustDeducao", it.xJustDeducao);
  Numero("AliqReducao", it.AliqReducao);
  Numero("ValorReducao", it.ValorReducao);
  Numero("ValorIss", it.ValorISS);
  Numero("Aliquota", it.Aliquota);
  Numero("BaseCalculo", it.BaseCalculo);
  Numero("DescontoIncondicionado", it.DescontoIncondicionado);
  Numero("DescontoCondicionado", it.DescontoCondicionado);
  Numero("AliqISSST", it.AliqISSST);
  Numero("ValorISSST", it.ValorISSST);
  Numero("ValorBCCSLL", it.ValorBCCSLL);
  Numero("AliqRetCSLL", it.AliqRetCSLL);
  Texto("RetidoCSLL", p.SimNaoToStr(it.RetidoCSLL));
  Numero("ValorCSLL", it.ValorCSLL);
  Numero("ValorBCPIS", it.ValorBCPIS);
  Numero("AliqRetPIS", it.AliqRetPIS);
  Texto("RetidoPIS", p.SimNaoToStr(it.RetidoPIS));
  Numero("ValorPIS", it.ValorPIS);
  Numero("ValorBCCOFINS", it.ValorBCCOFINS);
  Numero("AliqRetCOFINS", it.AliqRetCOFINS);
  Texto("RetidoCOFINS", p.SimNaoToStr(it.RetidoCOFINS));
  Numero("ValorCOFINS", it.ValorCOFINS);
  Numero("ValorBCINSS", it.ValorBCINSS);
  Numero("AliqRetINSS", it.AliqRetINSS);
  Texto("RetidoINSS", p.SimNaoToStr(it.RetidoINSS));
  Numero("ValorINSS", it.ValorINSS);
  Numero("ValorBCRetIRRF", it.ValorBCRetIRRF);
  Numero("AliqRetIRRF", it.AliqRetIRRF);
  Texto("RetidoIRRF", p.SimNaoToStr(it.RetidoIRRF));
  Numero("ValorIRRF", it.ValorIRRF);
  Numero("ValorBCCPP", it.ValorBCCPP);
  Numero("AliqRetCPP", it.AliqRetCPP);
  Texto("RetidoCPP", p.SimNaoToStr(it.RetidoCPP));
  Numero("ValorCPP", it.ValorCPP);
  Numero("ValorRecebido", it.ValorRecebido);
  Numero("ValorTotal", it.ValorTotal);
  Texto("Tributavel", p.SimNaoToStr(it.Tributavel));
  Texto("CodMunPrestacao", it.CodMunPrestacao);
  Inteiro("CodigoPais", it.CodigoPais);
  Texto("CodigoTributacaoMunicipio", it.CodigoTributacaoMunicipio);
  Texto("CodigoNBS", n.Servico.CodigoNBS.empty() ? it.CodigoNBS : n.Servico.CodigoNBS);
  Texto("xNBS", it.xNBS);
  Texto("CodigoInterContr", it.CodigoInterContr);
  Texto("ResponsavelRetencao", p.ResponsavelRetencaoToStr(it.ResponsavelRetencao));
  Texto("ExigibilidadeISS", p.ExigibilidadeISSToStr(it.ExigibilidadeISS));
  Inteiro("MunicipioIncidencia", it.MunicipioIncidencia);
  Texto("xMunicipioIncidencia", it.xMunicipioIncidencia);
  Texto("NumeroProcesso", it.NumeroProcesso);
  Texto("InfAdicional", it.InfAdicional);
  Texto("CodigoServicoNacional", it.CodigoServicoNacional);
  Texto("CodigoTributacaoNacional", it.CodigoTributacaoNacional);
  Texto("TribMunPrestador", p.SimNaoToStr(it.TribMunPrestador));
  Inteiro("SituacaoTributaria", it.SituacaoTributaria);
  Numero("ValorISSRetido", it.ValorISSRetido);
  Numero("ValorTributavel", it.ValorTributavel);
  Texto("CodCNO", it.CodCNO);
  Numero("TotalAproxTribServ", it.totalAproxTribServ);
  Texto("xCodigoTributacaoMunicipio", it.xCodigoTributacaoMunicipio);
  Texto("IdentifNaoExigibilidade", it.IdentifNaoExigibilidade);
  Texto("TipoLancamento", TipoLancamentoToStr(it.TipoLancamento));
  Texto("Operacao", OperacaoToStr(it.Operacao));
  Texto("Tributacao", p.TributacaoToStr(it.Tributacao));
  Texto("CFPS", it.CFPS);
  Numero("ValorCargaTributaria", it.ValorCargaTributaria);
  Numero("PercentualCargaTributaria", it.PercentualCargaTributaria);
  Texto("FonteCargaTributaria", it.FonteCargaTributaria);
  Flag("PrestadoEmViasPublicas", it.PrestadoEmViasPublicas);
  Texto("LocalPrestacao", LocalPrestacaoToStr(it.LocalPrestacao));
  Texto("xFormaPagamento", it.xFormaPagamento);
  Texto("cClassTrib", it.cClassTrib);
  Texto("INDOP", it.INDOP);
  Texto("ISSRetido", p.SituacaoTributariaToStr(it.IssRetido));
  Numero("OutrasRetencoes", it.OutrasRetencoes);
  Texto("DescricaoOutrasRetencoes", it.DescricaoOutrasRetencoes);
  Numero("OutrosDescontos", it.OutrosDescontos);
  Numero("ValorRepasse", it.ValorRepasse);
  Numero("AliquotaSN", it.AliquotaSN);
  Numero("ValorLiquidoNfse", it.ValorLiquidoNfse);
  Numero("IrrfIndenizacao", it.IrrfIndenizacao);
  Numero("RetencoesFederais", it.RetencoesFederais);
  Numero("ValorIPI", it.ValorIPI);
  Numero("ValorInicialCobrado", it.ValorInicialCobrado);
  Numero("ValorFinalCobrado", it.ValorFinalCobrado);
  PularLinha();
}

void TNFSeIniWriter::GerarItemSemItens() {
  const TNFSe& n = NFSe();
  const TDadosServico& s = n.Servico;
  const TValores& v = s.Valores;
  IRUViNFSeXProvider& p = Provider();
  Secao("Itens001");
  Texto("Descricao", TrocarQuebraDeLinha(s.Discriminacao.empty() ? s.Descricao : s.Discriminacao));
  Texto("ItemListaServico", s.ItemListaServico);
  Texto("xItemListaServico", s.xItemListaServico);
  Texto("CodServico", "");
  Texto("codLCServico", "");
  Texto("CodigoCnae", s.CodigoCnae);
  Texto("TipoUnidade", "2");
  Texto("Unidade", "");
  Numero("Quantidade", 0);
  Numero("ValorUnitario", 0);
  Numero("QtdeDiaria", 0);
  Numero("ValorTaxaTurismo", v.ValorTaxaTurismo);
  Numero("AliquotaDeducoes", v.AliquotaDeducoes);
  Numero("ValorDeducoes", v.ValorDeducoes);
  Texto("xJustDeducao", v.JustificativaDeducao);
  Numero("AliqReducao", 0);
  Numero("ValorReducao", 0);
  Numero("ValorIss", v.ValorIss);
  Numero("Aliquota", v.Aliquota);
  Numero("BaseCalculo", v.BaseCalculo);
  Numero("DescontoIncondicionado", v.DescontoIncondicionado);
  Numero("DescontoCondicionado", v.DescontoCondicionado);
  Numero("AliqISSST", 0);
  Numero("ValorISSST", 0);
  Numero("ValorBCCSLL", 0);
  Numero("AliqRetCSLL", v.AliquotaCsll);
  Texto("RetidoCSLL", p.SimNaoToStr(v.RetidoCsll));
  Numero("ValorCSLL", v.ValorCsll);
  Numero("ValorBCPIS", v.BaseCalculoPisCofins);
  Numero("AliqRetPIS", v.AliquotaPis);
  Texto("RetidoPIS", p.SimNaoToStr(v.RetidoPis));
  Numero("ValorPIS", v.ValorPis);
  Numero("ValorBCCOFINS", v.BaseCalculoPisCofins);
  Numero("AliqRetCOFINS", v.AliquotaCofins);
  Texto("RetidoCOFINS", p.SimNaoToStr(v.RetidoCofins));
  Numero("ValorCOFINS", v.ValorCofins);
  Numero("ValorBCINSS", 0);
  Numero("AliqRetINSS", v.AliquotaInss);
  Texto("RetidoINSS", p.SimNaoToStr(v.RetidoInss));
  Numero("ValorINSS", v.ValorInss);
  Numero("ValorBCRetIRRF", 0);
  Numero("AliqRetIRRF", v.AliquotaIr);
  Texto("RetidoIRRF", p.SimNaoToStr(v.RetidoIr));
  Numero("ValorIRRF", v.ValorIr);
  Numero("ValorBCCPP", 0);
  Numero("AliqRetCPP", v.AliquotaCpp);
  Texto("RetidoCPP", p.SimNaoToStr(v.RetidoCpp));
  Numero("ValorCPP", v.ValorCpp);
  if (v.ValorRecebido > 0)
    Numero("ValorRecebido", v.ValorRecebido);
  else if (v.ValorTotalRecebido > 0)
    Numero("ValorRecebido", v.ValorTotalRecebido);
  Numero("ValorTotal", v.ValorServicos);
  Texto("Tributavel", "1");
  if (!s.MunicipioPrestacaoServico.empty())
    Texto("CodMunPrestacao", s.MunicipioPrestacaoServico);
  else if (!s.CodigoMunicipio.empty())
    Texto("CodMunPrestacao", s.CodigoMunicipio);
  Inteiro("CodigoPais", s.CodigoPais);
  Texto("CodigoTributacaoMunicipio", s.CodigoTributacaoMunicipio);
  Texto("CodigoNBS", s.CodigoNBS);
  Texto("xNBS", n.infNFSe.xNBS);
  Texto("CodigoInterContr", s.CodigoInterContr);
  Texto("ResponsavelRetencao", p.ResponsavelRetencaoToStr(s.ResponsavelRetencao));
  Texto("ExigibilidadeISS", p.ExigibilidadeISSToStr(s.ExigibilidadeISS));
  Inteiro("MunicipioIncidencia", s.MunicipioIncidencia);
  Texto("xMunicipioIncidencia", s.xMunicipioIncidencia);
  Texto("NumeroProcesso", s.NumeroProcesso);
  Texto("InfAdicional", s.InfAdicional);
  Texto("CodigoServicoNacional", s.CodigoServicoNacional);
  Texto("CodigoTributacaoNacional", s.CodigoTributacaoNacional);
  Texto("TribMunPrestador", "1");
  Texto("SituacaoTributaria", "0");
  Numero("ValorISSRetido", v.ValorIssRetido);
  Numero("ValorTributavel", v.ValorTotalTributos);
  Texto("CodCNO", "");
  Numero("TotalAproxTribServ", v.totalAproxTrib);
  Texto("xCodigoTributacaoMunicipio", s.xCodigoTributacaoMunicipio);
  Texto("IdentifNaoExigibilidade", s.IdentifNaoExigibilidade);
  Texto("TipoLancamento", TipoLancamentoToStr(s.TipoLancamento));
  Texto("Operacao", OperacaoToStr(s.Operacao));
  Texto("Tributacao", p.TributacaoToStr(s.Tributacao));
  Texto("CFPS", s.CFPS);
  Numero("ValorCargaTributaria", s.ValorCargaTributaria);
  Numero("PercentualCargaTributaria", s.PercentualCargaTributaria);
  Texto("FonteCargaTributaria", s.FonteCargaTributaria);
  Flag("PrestadoEmViasPublicas", s.PrestadoEmViasPublicas);
  Texto("LocalPrestacao", LocalPrestacaoToStr(s.LocalPrestacao));
  Texto("xFormaPagamento", s.xFormaPagamento);
  Texto("cClassTrib", s.cClassTrib);
  Texto("INDOP", s.INDOP);
  Texto("ISSRetido", p.SituacaoTributariaToStr(v.IssRetido));
  Numero("OutrasRetencoes", v.valorOutrasRetencoes != 0 ? v.valorOutrasRetencoes : v.OutrasRetencoes);
  Texto("DescricaoOutrasRetencoes", v.DescricaoOutrasRetencoes);
  Numero("OutrosDescontos", v.OutrosDescontos);
  Numero("ValorRepasse", v.ValorRepasse);
  Numero("AliquotaSN", v.AliquotaSN);
  Numero("ValorLiquidoNfse", v.ValorLiquidoNfse != 0 ? v.ValorLiquidoNfse : v.ValorTotalNotaFiscal);
  Numero("IrrfIndenizacao", v.IrrfIndenizacao);
  Numero("RetencoesFederais", v.RetencoesFederais);
  Numero("ValorIPI", v.ValorIPI);
  Numero("ValorInicialCobrado", v.ValorInicialCobrado);
  Numero("ValorFinalCobrado", v.ValorFinalCobrado);
  PularLinha();
}

void TNFSeIniWriter::GerarEnderecoServico(int indice) {
  const TEndereco& e = NFSe().Servico.ItemServico.Items(indice).Endereco;
  Secao("EnderecoServico" + IndiceGravarIni(indice + 1, 3));
  if (!(GerarSecaoOpcional || !e.Endereco.empty())) return;
  Texto("EnderecoInformado", Provider().SimNaoOpcToStr(e.EnderecoInformado));
  Texto("TipoLogradouro", e.TipoLogradouro);
  Texto("Endereco", e.Endereco);
  Texto("Numero", e.Numero);
  Texto("Complemento", e.Complemento);
  Texto("TipoBairro", e.TipoBairro);
  Texto("Bairro", e.Bairro);
  Texto("CodigoMunicipio", e.CodigoMunicipio);
  Texto("UF", e.UF);
  Texto("CEP", e.CEP);
  Texto("xMunicipio", e.xMunicipio);
  Inteiro("CodigoPais", e.CodigoPais);
  Texto("xPais", e.xPais);
  Texto("PontoReferencia", e.PontoReferencia);
  PularLinha();
}

void TNFSeIniWriter::GerarOrgaoGerador() {
  const TIdentificacaoOrgaoGerador& o = NFSe().OrgaoGerador;
  if (!SecaoOpcional("OrgaoGerador", "do Orgão Gerador.", !Vazio(o.Uf))) return;
  Texto("CodigoMunicipio", o.CodigoMunicipio);
  Texto("UF", o.Uf);
  PularLinha();
}

// ---- Values and taxes ---------------------------------------------------------------------

void TNFSeIniWriter::GerarDocumentosDeducao() {
  const TDocDeducaoCollection& docs = NFSe().Servico.Valores.DocDeducao;
  IRUViNFSeXProvider& p = Provider();
  DocumentarIndice("DocumentosDeducaoReducao", 4, 1000);
  for (int i = 0; i < docs.Count(); ++i) {
    const TDocDeducaoCollectionItem& d = docs.Items(i);
    Secao("DocumentosDeducaoReducao" + IndiceGravarIni(i + 1, 4));
    Texto("chNFSe", d.chNFSe);
    Texto("chNFe", d.chNFe);
    Texto("nDocFisc", d.nDocFisc);
    Texto("nDoc", d.nDoc);
    Texto("tpDedRed", p.tpDedRedToStr(d.tpDedRed));
    Texto("xDescOutDed", d.xDescOutDed);
    Data("dtEmiDoc", d.dtEmiDoc);
    Numero("vDedutivelRedutivel", d.vDedutivelRedutivel);
    Numero("vDeducaoReducao", d.vDeducaoReducao);
    Texto("cMunNFSeMun", d.NFSeMun.cMunNFSeMun);
    Texto("nNFSeMun", d.NFSeMun.nNFSeMun);
    Texto("cVerifNFSeMun", d.NFSeMun.cVerifNFSeMun);
    Texto("nNFS", d.NFNFS.nNFS);
    Texto("modNFS", d.NFNFS.modNFS);
    Texto("serieNFS", d.NFNFS.serieNFS);
    PularLinha();

    DocumentarIndice("Fornecedor", 4, 1000);
    const TInfoPessoa& f = d.fornec;
    Secao("Fornecedor" + IndiceGravarIni(i + 1, 4));
    if (!(GerarSecaoOpcional || !f.Identificacao.CpfCnpj.empty())) continue;
    Texto("CNPJCPF", f.Identificacao.CpfCnpj);
    Texto("InscricaoMunicipal", f.Identificacao.InscricaoMunicipal);
    Texto("NIF", f.Identificacao.Nif);
    Texto("cNaoNIF", NaoNIFToStr(f.Identificacao.cNaoNIF));
    Texto("CAEPF", f.Identificacao.CAEPF);
    Texto("RazaoSocial", f.RazaoSocial);
    Texto("CEP", f.Endereco.CEP);
    Texto("xMunicipio", f.Endereco.xMunicipio);
    Texto("UF", f.Endereco.UF);
    Texto("Logradouro", f.Endereco.Endereco);
    Texto("Numero", f.Endereco.Numero);
    Texto("Complemento", f.Endereco.Complemento);
    Texto("Bairro", f.Endereco.Bairro);
    Texto("Telefone", f.Contato.Telefone);
    Texto("Email", f.Contato.Email);
    PularLinha();
  }
}

void TNFSeIniWriter::GerarTribMun() {
  const TtribMun& t = NFSe().Servico.Valores.tribMun;
  if (!SecaoOpcional("tribMun", "de Tributação Municipal.",
                     t.pAliq > 0 || t.pRedBCBM > 0 || t.vRedBCBM > 0 || t.cPaisResult >= 1))
    return;
  Texto("tribISSQN", tribISSQNToStr(t.tribISSQN));
  Inteiro("cPaisResult", t.cPaisResult);
  Texto("nBM", t.nBM);
  Numero("vRedBCBM", t.vRedBCBM);
  Numero("pRedBCBM", t.pRedBCBM);
  Texto("tpSusp", tpSuspToStr(t.tpSusp));
  Texto("nProcesso", t.nProcesso);
  Texto("tpImunidade", tpImunidadeToStr(t.tpImunidade));
  Numero("pAliq", t.pAliq);
  Texto("tpRetISSQN", tpRetISSQNToStr(t.tpRetISSQN));
  PularLinha();
}

void TNFSeIniWriter::GerarTribFederal() {
  const TtribFed& t = NFSe().Servico.Valores.tribFed;
  if (!SecaoOpcional("tribFederal", "de Tributação Federal.",
                     t.pAliqPis > 0 || t.pAliqCofins > 0 || t.vRetIRRF > 0 || t.vRetCP > 0))
    return;
  Texto("CST", CSTToStr(t.CST));
  Numero("vBCPisCofins", t.vBCPisCofins);
  Numero("pAliqPis", t.pAliqPis);
  Numero("pAliqCofins", t.pAliqCofins);
  Numero("vPis", t.vPis);
  Numero("vCofins", t.vCofins);
  Texto("tpRetPisCofins", tpRetPisCofinsToStr(t.tpRetPisCofins));
  Numero("vRetCP", t.vRetCP);
  Numero("vRetIRRF", t.vRetIRRF);
  Numero("vRetCSLL", t.vRetCSLL);
  Numero("vBCPIRRF", t.vBCPIRRF);
  Numero("vBCCSLL", t.vBCCSLL);
  Numero("vBCPCP", t.vBCPCP);
  PularLinha();
}

void TNFSeIniWriter::GerarTotTrib() {
  const TtotTrib& t = NFSe().Servico.Valores.totTrib;
  Secao("totTrib");
  Texto("indTotTrib", indTotTribToStr(t.indTotTrib));
  Numero("pTotTribSN", t.pTotTribSN);
  Numero("vTotTribFed", t.vTotTribFed);
  Numero("vTotTribEst", t.vTotTribEst);
  Numero("vTotTribMun", t.vTotTribMun);
  Numero("pTotTribFed", t.pTotTribFed);
  Numero("pTotTribEst", t.pTotTribEst);
  Numero("pTotTribMun", t.pTotTribMun);
  PularLinha();
}

void TNFSeIniWriter::GerarDeducoes() {
  const TDeducaoCollection& ded = NFSe().Servico.Deducao;
  IRUViNFSeXProvider& p = Provider();
  DocumentarIndice("Deducoes", 3, 999);
  for (int i = 0; i < ded.Count(); ++i) {
    const TDeducaoCollectionItem& d = ded.Items(i);
    Secao("Deducoes" + IndiceGravarIni(i + 1, 3));
    Texto("TipoDeducao", p.TipoDeducaoToStr(d.TipoDeducao));
    Texto("CNPJCPF", d.CpfCnpjReferencia);
    Texto("NumeroNFReferencia", d.NumeroNFReferencia);
    Numero("ValorTotalReferencia", d.ValorTotalReferencia);
    Numero("PercentualDeduzir", d.PercentualDeduzir);
    Numero("ValorDeduzir", d.ValorDeduzir);
    Texto("DeducaoPor", p.DeducaoPorToStr(d.DeducaoPor));
    PularLinha();
  }
}

// ---- Service groups -----------------------------------------------------------------------

void TNFSeIniWriter::GerarLocacao() {
  const TLocacao& l = NFSe().Servico.Locacao;
  if (!SecaoOpcional("LocacaoSubLocacao", "da Locação SubLocação.",
                     !l.extensao.empty() || l.nPostes > 0))
    return;
  Texto("categ", categToStr(l.categ));
  Texto("objeto", objetoToStr(l.objeto));
  Texto("extensao", l.extensao);
  Inteiro("nPostes", l.nPostes);
  PularLinha();
}

void TNFSeIniWriter::GerarRodoviaria() {
  const TExplRod& r = NFSe().Servico.ExplRod;
  if (!SecaoOpcional("Rodoviaria", "da Rodoviaria.", !r.placa.empty())) return;
  Texto("categVeic", categVeicToStr(r.categVeic));
  Inteiro("nEixos", r.nEixos);
  Texto("rodagem", rodagemToStr(r.rodagem));
  Texto("placa", r.placa);
  Texto("sentido", r.sentido);
  Texto("codAcessoPed", r.codAcessoPed);
  Texto("codContrato", r.codContrato);
  PularLinha();
}

void TNFSeIniWriter::GerarComercioExterior() {
  const TComExterior& c = NFSe().Servico.comExt;
  if (!SecaoOpcional("ComercioExterior", "do Comercio Exterior.",
                     c.tpMoeda != 0 || c.vServMoeda > 0))
    return;
  Texto("mdPrestacao", mdPrestacaoToStr(c.mdPrestacao));
  Texto("vincPrest", vincPrestToStr(c.vincPrest));
  Inteiro("tpMoeda", c.tpMoeda);
  Numero("vServMoeda", c.vServMoeda);
  Texto("mecAFComexP", mecAFComexPToStr(c.mecAFComexP));
  Texto("mecAFComexT", mecAFComexTToStr(c.mecAFComexT));
  Texto("movTempBens", MovTempBensToStr(c.movTempBens));
  Texto("nDI", c.nDI);
  Texto("nRE", c.nRE);
  Inteiro("mdic", c.mdic);
  PularLinha();
}

void TNFSeIniWriter::GerarConstrucaoCivil() {
  const TDadosConstrucaoCivil& c = NFSe().ConstrucaoCivil;
  if (!SecaoOpcional("ConstrucaoCivil", "da Construção Civil.",
                     !c.CodigoObra.empty() || !c.nCei.empty() || !c.Endereco.CEP.empty()))
    return;
  Inteiro("TipoIdentificacaoObra", c.Tipo);
  Texto("CodigoObra", c.CodigoObra);
  Texto("Art", c.Art);
  Texto("nCei", c.nCei);
  Texto("nProj", c.nProj);
  Texto("nMatri", c.nMatri);
  Texto("nNumeroEncapsulamento", c.nNumeroEncapsulamento);
  Texto("inscImobFisc", c.inscImobFisc);
  Inteiro("Cib", c.Cib);
  Inteiro("ObrasOpcao", c.infobrasopcao);
  if (GerarSecaoOpcional || !c.Endereco.Endereco.empty() || !c.Endereco.CEP.empty()) {
    Texto("CEP", c.Endereco.CEP);
    Texto("xMunicipio", c.Endereco.xMunicipio);
    Texto("CodigoMunicipio", c.Endereco.CodigoMunicipio);
    Texto("UF", c.Endereco.UF);
    Texto("Logradouro", c.Endereco.Endereco);
    Texto("Numero", c.Endereco.Numero);
    Texto("Complemento", c.Endereco.Complemento);
    Texto("Bairro", c.Endereco.Bairro);
  }
  PularLinha();
}

void TNFSeIniWriter::GerarEvento() {
  const TEvento& e = NFSe().Servico.Evento;
  if (!SecaoOpcional("Evento", "do Evento.", !e.xNome.empty() || e.dtIni > 0 || e.dtFim > 0))
    return;
  Texto("xNome", e.xNome);
  Data("dtIni", e.dtIni);
  Data("dtFim", e.dtFim);
  Texto("idAtvEvt", e.idAtvEvt);
  Inteiro("AtividadeEventoOpcao", e.infoatividadeeventoopcao);
  Texto("CEP", e.Endereco.CEP);
  Texto("CodigoMunicipio", e.Endereco.CodigoMunicipio);
  Texto("xMunicipio", e.Endereco.xMunicipio);
  Texto("UF", e.Endereco.UF);
  Texto("Logradouro", e.Endereco.Endereco);
  Texto("Numero", e.Endereco.Numero);
  Texto("Complemento", e.Endereco.Complemento);
  Texto("Bairro", e.Endereco.Bairro);
  PularLinha();
}

void TNFSeIniWriter::GerarInformacoesComplementares() {
  const TinfoCompl& i = NFSe().Servico.infoCompl;
  if (!SecaoOpcional("InformacoesComplementares", "de Informações Complementares.",
                     !i.idDocTec.empty() || !i.docRef.empty() || !i.xInfComp.empty()))
    return;
  Texto("idDocTec", i.idDocTec);
  Texto("docRef", i.docRef);
  Texto("xInfComp", i.xInfComp);
  PularLinha();
}

void TNFSeIniWriter::GerarItensPedido() {
  const TgItemPedCollection& itens = NFSe().Servico.infoCompl.gItemPed;
  DocumentarIndice("gItemPed", 2, 99);
  for (int i = 0; i < itens.Count(); ++i) {
    Secao("gItemPed" + IndiceGravarIni(i + 1, 2));
    Texto("xItemPed", itens.Items(i).xItemPed);
    PularLinha();
  }
}

void TNFSeIniWriter::GerarIBSCBS(rtl::TMemIniFile& ini) {
  const TNFSe& n = NFSe();
  const TIBSCBSDPS& g = n.IBSCBS;
  if (g.dest.xNome.empty() && g.imovel.cCIB.empty() && g.imovel.ender.CEP.empty() &&
      g.imovel.ender.endExt.cEndPost.empty() && g.valores.trib.gIBSCBS.CST == dfe::cstNenhum)
    return;
  GerarIniIBSCBSDPS(ini, g);
  GerarIniIBSCBSNFSe(ini, n.infNFSe.IBSCBS);
}

void TNFSeIniWriter::GerarIniIBSCBSDPS(rtl::TMemIniFile& ini, const TIBSCBSDPS& ibscbs) {
  TUsarIni usar(ini_, ini);
  TEscritaIni w(*this);
  ibscbsini::GravarDPS(w, ibscbs);
  GerarIniIBSCBSValores(ini, ibscbs.valores);
}

void TNFSeIniWriter::GerarIniIBSCBSValores(rtl::TMemIniFile& ini, const Tvalorestrib& valores) {
  TUsarIni usar(ini_, ini);
  TEscritaIni w(*this);
  ibscbsini::GravarValores(w, valores);
}

void TNFSeIniWriter::GerarIniIBSCBSNFSe(rtl::TMemIniFile& ini, const TIBSCBSNfse& ibscbs) {
  TUsarIni usar(ini_, ini);
  TEscritaIni w(*this);
  ibscbsini::GravarNFSe(w, ibscbs);
}

// ---- Small lists --------------------------------------------------------------------------

void TNFSeIniWriter::GerarQuartos() {
  const TQuartoCollection& quartos = NFSe().Quartos;
  DocumentarIndice("Quartos", 3, 999);
  Secao("Quartos001");
  DocumentarSecao("dos Quartos - Provedor iiBrasil");
  for (int i = 0; i < quartos.Count(); ++i) {
    const TQuartoCollectionItem& q = quartos.Items(i);
    Secao("Quartos" + IndiceGravarIni(i + 1, 3));
    Inteiro("CodigoInternoQuarto", q.CodigoInternoQuarto);
    Inteiro("QtdHospedes", q.QtdHospedes);
    DataHora("CheckIn", q.CheckIn);
    Inteiro("QtdDiarias", q.QtdDiarias);
    Numero("ValorDiaria", q.ValorDiaria);
    PularLinha();
  }
}

void TNFSeIniWriter::GerarDespesas() {
  const TDespesaCollection& despesas = NFSe().Despesa;
  DocumentarIndice("Despesas", 3, 999);
  Secao("Despesas001");
  DocumentarSecao("das Despesas - Provedor Infisc (layout próprio)");
  for (int i = 0; i < despesas.Count(); ++i) {
    const TDespesaCollectionItem& d = despesas.Items(i);
    Secao("Despesas" + IndiceGravarIni(i + 1, 3));
    Texto("nItemDesp", d.nItemDesp);
    Texto("xDesp", d.xDesp);
    DataHora("dDesp", d.dDesp);
    Numero("vDesp", d.vDesp);
    PularLinha();
  }
}

void TNFSeIniWriter::GerarGenericos() {
  const TGenericosCollection& genericos = NFSe().Genericos;
  DocumentarIndice("Genericos", 1, 9);
  Secao("Genericos1");
  DocumentarSecao("dos Genericos - Provedor IPM (layout próprio)");
  for (int i = 0; i < genericos.Count(); ++i) {
    const TGenericosCollectionItem& g = genericos.Items(i);
    Secao("Genericos" + IndiceGravarIni(i + 1, 1));
    Texto("Titulo", g.Titulo);
    Texto("Descricao", g.Descricao);
    PularLinha();
  }
}

void TNFSeIniWriter::GerarImpostos() {
  const TImpostoCollection& impostos = NFSe().Servico.Imposto;
  DocumentarIndice("Impostos", 3, 999);
  for (int i = 0; i < impostos.Count(); ++i) {
    const TImpostoCollectionItem& imp = impostos.Items(i);
    Secao("Impostos" + IndiceGravarIni(i + 1, 3));
    Inteiro("Codigo", imp.Codigo);
    Texto("Descricao", imp.Descricao);
    Numero("Aliquota", imp.Aliquota);
    Numero("Valor", imp.Valor);
    PularLinha();
  }
}

void TNFSeIniWriter::GerarEmails() {
  const TemailCollection& emails = NFSe().email;
  DocumentarIndice("Email", 1, 9);
  for (int i = 0; i < emails.Count(); ++i) {
    Secao("Email" + IndiceGravarIni(i + 1, 1));
    Texto("emailCC", emails.Items(i).emailCC);
    PularLinha();
  }
}

void TNFSeIniWriter::GerarTransportadora() {
  const TDadosTransportadora& t = NFSe().Transportadora;
  if (!SecaoOpcional("Transportadora", "da Transportadora.", !Vazio(t.xCpfCnpjTrans))) return;
  Texto("xNomeTrans", t.xNomeTrans);
  Texto("xCpfCnpjTrans", t.xCpfCnpjTrans);
  Texto("xInscEstTrans", t.xInscEstTrans);
  Texto("xPlacaTrans", t.xPlacaTrans);
  Texto("xEndTrans", t.xEndTrans);
  Inteiro("cMunTrans", t.cMunTrans);
  Texto("xMunTrans", t.xMunTrans);
  Texto("xUFTrans", t.xUFTrans);
  Texto("xPaisTrans", t.xPaisTrans);
  Texto("vTipoFreteTrans", FreteToStr(t.vTipoFreteTrans));
  PularLinha();
}

void TNFSeIniWriter::GerarCondicaoPagamento() {
  const TCondicaoPagamento& c = NFSe().CondicaoPagamento;
  if (!SecaoOpcional("CondicaoPagamento", "da Condição de Pagamento.", c.QtdParcela > 0)) return;
  Inteiro("QtdParcela", c.QtdParcela);
  Texto("Condicao", Provider().CondicaoPagToStr(c.Condicao));
  if (GerarSecaoOpcional || c.DataVencimento > 0) {
    Data("DataVencimento", c.DataVencimento);
    Texto("InstrucaoPagamento", c.InstrucaoPagamento);
    Inteiro("CodigoVencimento", c.CodigoVencimento);
    Data("DataCriacao", c.DataCriacao > 0 ? c.DataCriacao : rtl::Date());
  }
  PularLinha();
}

void TNFSeIniWriter::GerarParcelas() {
  const TParcelasCollection& parcelas = NFSe().CondicaoPagamento.Parcelas;
  IRUViNFSeXProvider& p = Provider();
  DocumentarIndice("Parcelas", 2, 99);
  for (int i = 0; i < parcelas.Count(); ++i) {
    const TParcelasCollectionItem& pc = parcelas.Items(i);
    Secao("Parcelas" + IndiceGravarIni(i + 1, 2));
    Texto("Parcela", pc.Parcela);
    Data("DataVencimento", pc.DataVencimento);
    Numero("Valor", pc.Valor);
    Texto("Condicao", p.CondicaoPagToStr(pc.Condicao));
    PularLinha();
  }
}

}  // namespace nfse
