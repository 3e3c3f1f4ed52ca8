// The reading helpers the family readers of TNFSeR share (nfse_r*.cpp only): typed reads of
// the tag reader's current group, group extractions that answer whether they found the
// group, the conversions without their found flag, and the normalisations of codes, streets
// and dates the layouts need.
#pragma once

#include <string>

#include "fiscal/core/dfe_conversao.h"
#include "fiscal/nfse_legacy/conversao.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/datetime.h"

namespace dfe {
class TLeitor;
}

namespace nfse_legacy {
struct TEndereco;
struct TNFSe;
struct TValores;
}

namespace nfse_legacy::leitura {

// Reads of an element of the current group: "" / 0 / a zero date when it is absent.
std::string Texto(dfe::TLeitor& l, const std::string& tag);
int Inteiro(dfe::TLeitor& l, const std::string& tag);
double Decimal(dfe::TLeitor& l, const std::string& tag, dfe::TRUViTipoCampo tipo = dfe::tcDe3);
// The nearest four-decimal amount (ties to even) of the number read.
rtl::Currency Moeda(dfe::TLeitor& l, const std::string& tag,
                    dfe::TRUViTipoCampo tipo = dfe::tcDe2);
// tcDat, tcDatHor, tcDatVcto...; a malformed text raises rtl::EConvertError.
rtl::TDateTime Data(dfe::TLeitor& l, const std::string& tag,
                    dfe::TRUViTipoCampo tipo = dfe::tcDat);
std::string Digitos(const std::string& s);

// The item-th group `tag` inside the text of level nivel - 1; true when found (it is then
// level `nivel` and the current group; otherwise the current group is empty).
bool Extrai(dfe::TLeitor& l, int nivel, const std::string& tag, int item = 1);
// At level n, else at level m.
bool Extrai(dfe::TLeitor& l, int n, int m, const std::string& tag);
// Every level's text made neutral (as a fresh reader's), Arquivo kept, Grupo emptied.
void ReiniciarNiveis(dfe::TLeitor& l);

// The converters of conversao.h without their found flag.
TnfseSimNao SimNao(const std::string& s);
TnfseStatusRPS StatusRPS(const std::string& s);
TnfseTipoRPS TipoRPS(const std::string& s);
TnfseNaturezaOperacao NaturezaOperacao(const std::string& s);
TnfseRegimeEspecialTributacao RegimeEspecial(const std::string& s);
TnfseSituacaoTributaria SituacaoTributaria(const std::string& s,
                                           TnfseProvedor provedor = proNenhum);
TnfseResponsavelRetencao ResponsavelRetencao(const std::string& s);
TnfseExigibilidadeISS ExigibilidadeISS(const std::string& s);
TnfseCondicaoPagamento CondicaoPagamento(const std::string& s);

// A municipality code of fewer than 7 characters: its first two characters, then the number
// in its characters 3 to 7 (0 when it is none) in five digits; "" becomes "00000".
std::string CompletarMunicipio(const std::string& codigo);
// The integer value of a code; 0 when it is none.
int CodigoInteiro(const std::string& codigo);
// How an address group is read.
struct TLeituraEndereco {
  bool descricao = false;             // the street from "EnderecoDescricao" when there is one
  bool codigoIBGE = false;            // "CodigoMunicipioIBGE" after "CodigoMunicipio", "Cidade"
  bool pais = false;                  // "CodigoPais" too
  bool completarSoComCodigo = false;  // the municipality completed only when above "0"
  const std::string* ufPadrao = nullptr;  // the state when the group has none
};
// The address in the current group: street, number, complement, district, municipality
// ("CodigoMunicipio", else "Cidade") completed to 7 digits, state ("Uf", else "Estado"),
// postcode, and the municipality's name from its code.
void LerEndereco(dfe::TLeitor& l, TEndereco& e, const TLeituraEndereco& como);
// A date whose form varies: "MM/DD/YYYY hh:nn:ss" when the text holds "M", a date and time
// when it holds "T", a date when it holds "-", else the locale's form (rtl::EConvertError
// when it is none of them).
rtl::TDateTime DataVariavel(dfe::TLeitor& l, const std::string& tag);

// A street read as "<Endereco>..." (the address group matched the element of its name):
// characters 11 to 135 of it; any other text as it is.
std::string Logradouro(const std::string& lido);
// The text by a pattern such as "DD/MM/YYYY hh:nn:ss" (date part, a blank, time part), the
// date separator taken from the text ("/", "-" or "."); "" and "0" give 0. A text that does
// not fit raises rtl::EConvertError.
rtl::TDateTime ConverterComFormato(const std::string& texto, const std::string& formato);

// The net value of the service: the gross less every retention, deduction, discount and
// the retained ISS, in exact Currency arithmetic.
rtl::Currency ValorLiquidoServico(const TValores& v);

// An item code in the form of the service list ("07.01"), as the ABRASF readers give it:
// the digits of the text as a number, one below 100 taken as its item's first sub-item.
std::string ItemDaLista(const std::string& texto);

// The amounts of a note in the SP form (ValorServicos, AliquotaServicos, ValorISS and the
// federal retentions, ISSRetido "false" or else withheld) into both the note's and the
// service's values; the aliquot times `fator`, the net value by ValorLiquidoServico.
void LerValoresNotaSP(dfe::TLeitor& l, TNFSe& n, double fator);

}  // namespace nfse_legacy::leitura
