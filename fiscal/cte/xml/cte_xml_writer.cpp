#include "fiscal/cte/xml/cte_xml_writer.h"

#include "fiscal/core/dfe_exception.h"
#include "fiscal/core/dfe_util.h"
#include "fiscal/cte/xml/cte_xml_writer_internal.h"
#include "fiscal/core/auxiliar.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace cte {

namespace escrita {

void AnexarNos(dfe::TRUViXmlNode& pai, TNosXml nos) {
  for (TNoXml& no : nos) pai.AppendLeaf(std::move(no));
}

std::string VersaoTexto(double versao) {
  static const rtl::TFormatSettings kPonto = rtl::TFormatSettings::Invariant();
  return rtl::FormatFloat("0.00", versao, kPonto);
}

std::string DataHoraSemFuso(rtl::TDateTime dt) {
  static const rtl::TFormatSettings kPonto = rtl::TFormatSettings::Invariant();
  return rtl::FormatDateTime("yyyy-mm-dd\"T\"hh:nn:ss", dt, kPonto);
}

std::string Hora(rtl::TDateTime dt) {
  static const rtl::TFormatSettings kPonto = rtl::TFormatSettings::Invariant();
  return rtl::FormatDateTime("hh:nn:ss", dt, kPonto);
}

}  // namespace escrita

TCTeXmlWriter::TCTeXmlWriter(TCTe& cte)
    : dfe::TRUViXmlWriter(std::make_unique<TCTeXmlWriterOptions>()), cte_(cte) {}

TCTeXmlWriter::~TCTeXmlWriter() = default;

TCTeXmlWriterOptions& TCTeXmlWriter::Opcoes() {
  return static_cast<TCTeXmlWriterOptions&>(dfe::TRUViXmlWriter::Opcoes());
}

const TCTeXmlWriterOptions& TCTeXmlWriter::Opcoes() const {
  return static_cast<const TCTeXmlWriterOptions&>(dfe::TRUViXmlWriter::Opcoes());
}

std::string TCTeXmlWriter::ObterNomeArquivo() const {
  const std::string chave = dfe::ChaveSemPrefixo(cte_.infCTe.Id);
  if (chave.size() != 44 || !rtl::StrIsNumber(chave))
    throw dfe::ERUViDFeException("Chave de acesso inválida para o nome do arquivo: \"" +
                                 cte_.infCTe.Id + "\"");
  return chave + "-cte.xml";
}

// ---- Field helpers ---------------------------------------------------------------------------

namespace {

// The kinds whose written text the text treatment cannot change: digits, the sign, the
// decimal mark when it is "." or ",", and the fixed separators of an ISO date and time. The
// treatment only removes accents, double blanks, line breaks and outer blanks.
bool TextoSemTratamento(dfe::TRUViTipoCampo tipo, char marcaDecimal) {
  switch (tipo) {
    case dfe::tcInt:
    case dfe::tcInt64:
    case dfe::tcDat:
    case dfe::tcDatHor:
      return true;
    case dfe::tcDe1:
    case dfe::tcDe2:
    case dfe::tcDe3:
    case dfe::tcDe4:
    case dfe::tcDe5:
    case dfe::tcDe6:
    case dfe::tcDe7:
    case dfe::tcDe8:
    case dfe::tcDe10:
      return marcaDecimal == '.' || marcaDecimal == ',';
    default:
      return false;
  }
}

}  // namespace

void TCTeXmlWriter::Campo(dfe::TRUViXmlNode& grupo, dfe::TRUViTipoCampo tipo,
                          std::string_view id, std::string_view tag, int min, int max,
                          int ocorrencias, const dfe::TValorCampo& valor,
                          std::string_view descricao) {
  AnexarCampo(grupo, tipo, id, tag, min, max, ocorrencias, valor, descricao,
              !TextoSemTratamento(tipo, Opcoes().DecimalChar));
}

void TCTeXmlWriter::Invalido(std::string_view id, std::string_view tag,
                             std::string_view descricao) {
  RegistrarAlerta(id, tag, descricao, escrita::kConteudoInvalido);
}

void TCTeXmlWriter::AlertarOcorrencias(int quantidade, int maximo, std::string_view limite,
                                       std::string_view id, std::string_view tag,
                                       std::string_view descricao) {
  if (quantidade > maximo)
    RegistrarAlerta(id, tag, descricao, escrita::kMaximoOcorrencias + std::string(limite));
}

void TCTeXmlWriter::CampoChave(dfe::TRUViXmlNode& grupo, std::string_view id,
                               std::string_view tag, int ocorrencias, const std::string& chave,
                               std::string_view descricao, std::string_view idAlerta,
                               std::string_view descricaoAlerta) {
  std::string valor = dfe::ChaveSemPrefixo(chave);
  const bool invalida = !valor.empty() && !dfe::ChaveAcessoValida(valor);
  Campo(grupo, dfe::tcStr, id, tag, 44, 44, ocorrencias, std::move(valor), descricao);
  if (invalida) Invalido(idAlerta, tag, descricaoAlerta);
}

std::string TCTeXmlWriter::DataHoraComFuso(rtl::TDateTime dt, const dfe::TFusoLido& lido) const {
  // A missing date-time stays empty, so a required one gets "Nenhum valor informado"
  // instead of passing as 1899-12-30.
  if (dt == 0) return {};
  return escrita::DataHoraSemFuso(dt) +
         dfe::FusoHorarioDaUF(timeZoneConf_, dfe::ObterUFPorCodigo(cte_.ide.cUF), dt, lido);
}

// ---- Shared rules ----------------------------------------------------------------------------

void TCTeXmlWriter::AjustarMunicipioUF(int& cMun, std::string& xMun, std::string& UF,
                                       int cPais) const {
  if (cPais != 1058) {
    cMun = 9999999;
    xMun = "EXTERIOR";
    UF = "EX";
  }
  if (!Opcoes().NormatizarMunicipios) return;
  if (cMun == 0 && xMun != "EXTERIOR") {
    cMun = dfe::BuscarCodigoMunicipio(xMun, UF, Opcoes().PathArquivoMunicipios);
  } else if (xMun.empty() && cMun != 9999999) {
    dfe::BuscarMunicipioPorCodigo(cMun, UF, Opcoes().PathArquivoMunicipios, xMun, true);
  }
}

TNoXml TCTeXmlWriter::GerarEndereco(const std::string& nome, const TEndereco& endereco) {
  int cMun = endereco.cMun;
  std::string xMun = endereco.xMun;
  std::string UF = endereco.UF;
  AjustarMunicipioUF(cMun, xMun, UF, endereco.cPais);

  TNoXml no = CriarElemento(nome);
  Campo(*no, dfe::tcStr, "C05", "xLgr", 2, 60, 1, endereco.xLgr, "Logradouro");
  Campo(*no, dfe::tcStr, "C06", "nro", 1, 60, 1,
        dfe::AjustarNumeroEndereco(Opcoes().AjustarTagNro, endereco.nro), "Número do Logradouro");
  Campo(*no, dfe::tcStr, "C07", "xCpl", 1, 60, 0, endereco.xCpl, "Complemento");
  Campo(*no, dfe::tcStr, "C08", "xBairro", 2, 60, 1, endereco.xBairro, "Bairro");
  Campo(*no, dfe::tcInt, "C09", "cMun", 7, 7, 1, cMun, "Código IBGE do município");
  if (!dfe::CodigoMunicipioValido(cMun)) Invalido("C09", "cMun", "Código IBGE do município");
  Campo(*no, dfe::tcStr, "C10", "xMun", 2, 60, 1, xMun, "Nome do município");
  Campo(*no, dfe::tcInt, "C12", "CEP", 8, 8, 1, endereco.CEP, "CEP");
  Campo(*no, dfe::tcStr, "C11", "UF", 2, 2, 1, UF, "Sigla da UF");
  if (!dfe::UFValida(UF)) Invalido("C11", "UF", "Sigla da UF");
  Campo(*no, dfe::tcInt, "C13", "cPais", 4, 4, 0, endereco.cPais, "Código do País");
  Campo(*no, dfe::tcStr, "C15", "xPais", 2, 60, 0, endereco.xPais, "Nome do País");
  return no;
}

TNoXml TCTeXmlWriter::GerarIE(const std::string& IE, const std::string& UF) {
  TNoXml no;
  if (rtl::Trim(IE) == "ISENTO")
    no = EscreverCampo(dfe::tcStr, "#041", "IE", 0, 14, 1, IE, "Inscrição Estadual");
  else
    no = EscreverCampo(dfe::tcStr, "#041", "IE", 0, 14, 0, rtl::OnlyNumber(IE),
                       "Inscrição Estadual");
  if (Opcoes().ValidarInscricoes && !dfe::IEValida(IE, UF))
    Invalido("#041", "IE", "Inscrição Estadual");
  return no;
}

dfe::TRUViTipoCampo TCTeXmlWriter::ObterTipoQtdRat() const {
  return Versao400() ? dfe::tcDe3 : dfe::tcDe2;
}

}  // namespace cte
