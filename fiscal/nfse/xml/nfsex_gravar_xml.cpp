#include "fiscal/nfse/xml/nfsex_gravar_xml.h"

#include "fiscal/core/xml_base.h"
#include "fiscal/nfse/model/nfsex_class.h"
#include "fiscal/nfse/nfsex_exception.h"
#include "fiscal/nfse/provider/nfsex_utilitarios.h"
#include "fiscal/nfse/nfsex_parametros.h"
#include "fiscal/nfse/provider/nfsex_interface.h"
#include "fiscal/nfse/xml/nfsex_gravar_ini.h"
#include "fiscal/nfse/xml/nfsex_xml_internal.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/ini_files.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace nfse {

namespace {

// A JSON string literal of the text (UTF-8 kept).
std::string JsonTexto(const std::string& s) { return "\"" + EscaparJson(s) + "\""; }

}  // namespace

TNFSeWClass::TNFSeWClass(IRUViNFSeXProvider& provider)
    : TNFSeWClass(provider, std::make_unique<TXmlWriterOptions>()) {}

TNFSeWClass::TNFSeWClass(IRUViNFSeXProvider& provider, std::unique_ptr<TXmlWriterOptions> opcoes)
    : dfe::TRUViXmlWriter(std::move(opcoes)),
      provider_(&provider),
      tabServicos_(std::make_unique<TTabServicos>()) {}

TNFSeWClass::~TNFSeWClass() = default;

TXmlWriterOptions& TNFSeWClass::Opcoes() {
  return static_cast<TXmlWriterOptions&>(dfe::TRUViXmlWriter::Opcoes());
}
const TXmlWriterOptions& TNFSeWClass::Opcoes() const {
  return static_cast<const TXmlWriterOptions&>(dfe::TRUViXmlWriter::Opcoes());
}

TNFSe& TNFSeWClass::NFSe() const {
  if (nfse_ == nullptr) throw ERUViNFSeException("NFS-e não informada");
  return *nfse_;
}

bool TNFSeWClass::GerarXml() {
  throw ERUViNFSeException(NomeDaClasse(typeid(*this)) + ".GerarXml, não implementado");
}

void TNFSeWClass::DefinirOpcoes() {
  const TRUViNFSeXConfigParams& params = Provider().GetConfigGeral().Params;
  FormatoEmissao = dfe::tcDatHor;
  FormatoCompetencia = dfe::tcDatHor;

  FormatoItemListaServico = filsComFormatacao;
  if (params.TemParametro("NaoFormatarItemServico")) FormatoItemListaServico = filsSemFormatacao;
  if (params.TemParametro("NaoFormatarItemServicoSemZeroEsquerda"))
    FormatoItemListaServico = filsSemFormatacaoSemZeroEsquerda;
  if (params.TemParametro("FormatarItemServicoSemZeroEsquerda"))
    FormatoItemListaServico = filsComFormatacaoSemZeroEsquerda;
  if (params.TemParametro("FormatarItemServicoNaoSeAplica"))
    FormatoItemListaServico = filsNaoSeAplica;

  FormatoAliq = params.TemParametro("Aliquota2Casas") ? dfe::tcDe2 : dfe::tcDe4;
  DivAliq100 = params.TemParametro("Dividir100");

  NrMinExigISS = 1;
  NrMaxExigISS = 1;
  NrOcorrItemListaServico = 1;
  GerarIDRps = false;
  GerarNSRps = true;

  NrOcorrfinNFSe = 1;
  NrOcorrindFinal = 0;
  NrOcorrcIndOp = 1;
  NrOcorrtpOper = 0;
  NrOcorrindDest = 1;
  NrOcorrCST = 1;
  NrOcorrcCredPres = 0;
  NrOcorrCSTReg = 1;
  NrOcorrtpAmb = 1;
  NrOcorrnNFSe = 1;

  TagIBSCBS = "IBSCBS";
  TagCST = "CST";
  TagCSTReg = "CSTReg";

  GerarDest = true;
  GerarImovel = true;
  GerargReeRepRes = true;
  GerarTribRegular = true;
  GerargDif = true;

  IDNFSeVazio = false;
  IDDPSVazio = false;
  GerarIBSCBSNFSe = false;
  TamMinimo = 1;
}

void TNFSeWClass::DefinirIDRps() {
  TNFSe& n = NFSe();
  n.InfID.ID = "Rps_" + rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
}

void TNFSeWClass::DefinirIDDeclaracao() {
  TNFSe& n = NFSe();
  n.InfID.ID = "Dec_" + rtl::OnlyNumber(n.IdentificacaoRps.Numero) + n.IdentificacaoRps.Serie;
}

TNoXml TNFSeWClass::GerarCNPJ(const std::string& cnpj) {
  return EscreverCampo(dfe::tcStr, "#34", "Cnpj", 14, 14, 1,
                       rtl::UpperCase(rtl::OnlyAlphaNum(cnpj)), "CNPJ(MF)");
}

TNoXml TNFSeWClass::GerarCPFCNPJ(const std::string& documento) {
  TNoXml no = CriarElemento("CpfCnpj");
  const std::string doc = rtl::OnlyAlphaNum(documento);
  if (doc.size() > 11)
    Anexar(*no, GerarCNPJ(doc));
  else
    Campo(*no, dfe::tcStr, "#34", "Cpf", 11, 11, 1, doc, "CPF");
  return no;
}

std::string TNFSeWClass::GerarIni() {
  auto ini = Criar<TNFSeIniWriter>(Provider());
  ini->SetNFSe(NFSe());
  ini->IniParams = IniParams;
  ini->GerarSecaoOpcional = Opcoes().GerarTodasSecoes;
  ini->Documentar = Opcoes().Documentar;
  return ini->GerarArquivoIni();
}

std::string TNFSeWClass::ConteudoTxt() const {
  std::string texto;
  for (int i = 0; i < conteudoTxt_.Count(); ++i) {
    if (i > 0) texto += "\r\n";
    texto += conteudoTxt_[i];
  }
  return texto;
}

std::string TNFSeWClass::ObterNomeArquivo() const {
  return rtl::OnlyNumber(NFSe().InfID.ID) + ".xml";
}

void TNFSeWClass::GerarDiscriminacao() {
  TNFSe& n = NFSe();
  if (n.Servico.ItemServico.Count() == 0) return;
  rtl::TFormatSettings fs = rtl::TFormatSettings::Invariant();
  fs.ThousandSeparator = '\0';
  fs.DecimalSeparator = Opcoes().DecimalChar;
  const rtl::TFormatSettings ponto = rtl::TFormatSettings::Invariant();
  const auto num = [&](double v) { return rtl::FloatToStr(v, fs); };
  const auto numJson = [&](double v) { return rtl::FloatToStr(v, ponto); };
  const std::string& quebra = Provider().GetConfigGeral().QuebradeLinha;

  std::string texto;
  for (int i = 0; i < n.Servico.ItemServico.Count(); ++i) {
    const TItemServicoCollectionItem& item = n.Servico.ItemServico.Items(i);
    switch (FormatoDiscriminacao) {
      case fdTabulado:
        texto += "[[Descricao=" + item.Descricao + "]" + "[ItemServico=" + item.ItemListaServico +
                 "]" + "[Quantidade=" + num(item.Quantidade) + "]" + "[ValorUnitario=" +
                 num(item.ValorUnitario) + "]" + "[ValorServico=" + num(item.ValorTotal) + "]" +
                 "[ValorBaseCalculo=" + num(item.BaseCalculo) + "]" + "[Aliquota=" +
                 num(item.Aliquota) + "]" + "[DescontoIncondicionado=" +
                 num(item.DescontoIncondicionado) + "]]";
        break;
      case fdJson:
        if (i > 0) texto += ",";
        texto += "{\"Descricao\":" + JsonTexto(item.Descricao) +
                 ",\"ItemServico\":" + JsonTexto(item.ItemListaServico) +
                 ",\"Quantidade\":" + numJson(item.Quantidade) +
                 ",\"ValorUnitario\":" + numJson(item.ValorUnitario) +
                 ",\"ValorServico\":" + numJson(item.ValorTotal) +
                 ",\"ValorBaseCalculo\":" + numJson(item.BaseCalculo) +
                 ",\"Aliquota\":" + numJson(item.Aliquota) + "}";
        break;
      default:
        texto += quebra + item.Descricao;
        break;
    }
  }
  if (FormatoDiscriminacao == fdTabulado)
    n.Servico.Discriminacao = "{" + texto + "}";
  else if (FormatoDiscriminacao == fdJson)
    n.Servico.Discriminacao = "[" + texto + "]";
  else
    n.Servico.Discriminacao = texto;
}

std::string TNFSeWClass::FormatarItemServico(const std::string& codigo,
                                             TFormatoItemListaServico formato) const {
  if (formato == filsNaoSeAplica) return codigo;
  const std::string digitos = rtl::OnlyNumber(codigo);
  std::string pontuado;
  if (digitos.size() >= 5) {
    std::string s = rtl::IntToStrZero(rtl::StrToInt64Def(digitos, 0), 6).substr(0, 6);
    pontuado = s.substr(0, 2) + "." + s.substr(2, 2) + "." + s.substr(4, 2);
  } else {
    const std::string s = rtl::IntToStrZero(rtl::StrToIntDef(digitos, 0), 4);
    pontuado = s.substr(0, 2) + "." + s.substr(2, 2);
  }
  switch (formato) {
    case filsSemFormatacao: return rtl::OnlyNumber(pontuado);
    case filsComFormatacaoSemZeroEsquerda:
      return pontuado[0] == '0' ? pontuado.substr(1) : pontuado;
    case filsSemFormatacaoSemZeroEsquerda: {
      const std::string d = rtl::OnlyNumber(pontuado);
      return d[0] == '0' ? d.substr(1) : d;
    }
    default: return pontuado;
  }
}

double TNFSeWClass::NormatizarAliquota(double aliquota, bool dividir) {
  double r = aliquota < 1 ? aliquota * 100 : aliquota;
  if (dividir) r /= 100;
  return r;
}

std::string TNFSeWClass::ObterNomeMunicipioUF(int codigo, std::string& uf) const {
  uf.clear();
  if (IniParams == nullptr) return {};
  const std::string secao = rtl::IntToStr(codigo);
  uf = IniParams->ReadString(secao, "UF", "");
  return IniParams->ReadString(secao, "Nome", "");
}

void TNFSeWClass::CarregarTabServicos(bool somenteUmaVez) {
  tabServicos_->Carregar(Provider().GetConfigGeral(), somenteUmaVez);
}

std::string TNFSeWClass::ObterDescricaoServico(const std::string& codigo) {
  return tabServicos_->Descricao(codigo, Provider().GetConfigGeral());
}

const rtl::TStringList& TNFSeWClass::ParamsTabW() const { return tabServicos_->Linhas(); }

void TNFSeWClass::Anexar(dfe::TRUViXmlNode& pai, TNoXml no) {
  if (no) pai.AppendChild(std::move(no));
}

void TNFSeWClass::Anexar(dfe::TRUViXmlNode& pai, TNosXml nos) {
  for (TNoXml& no : nos) Anexar(pai, std::move(no));
}

void TNFSeWClass::Campo(dfe::TRUViXmlNode& pai, dfe::TRUViTipoCampo tipo, const std::string& id,
                        const std::string& tag, int min, int max, int ocorrencias,
                        const dfe::TValorCampo& valor, const std::string& descricao) {
  Anexar(pai, EscreverCampo(tipo, id, tag, min, max, ocorrencias, valor, descricao));
}

std::string TNFSeWClass::TrocarQuebras(const std::string& texto) const {
  // The text is cleaned here (line breaks become the configured mark first), so that the
  // provider's own line-break text, which may be a real line feed, survives the field writer.
  const TXmlWriterOptions& op = Opcoes();
  const std::string limpo =
      dfe::PrepararTextoXml(op.RetirarEspacos, texto, op.RetirarAcentos, op.QuebraLinha, true);
  return Trocar(limpo, op.QuebraLinha, Provider().GetConfigGeral().QuebradeLinha);
}

void TNFSeWClass::CampoComQuebras(dfe::TRUViXmlNode& pai, const std::string& id,
                                  const std::string& tag, int min, int max, int ocorrencias,
                                  const std::string& texto, const std::string& descricao) {
  Anexar(pai, EscreverCampo(dfe::tcStr, id, tag, min, max, ocorrencias, TrocarQuebras(texto),
                            descricao, false));
}

}  // namespace nfse
