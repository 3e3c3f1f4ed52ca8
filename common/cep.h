// Addresses of the client, supplier and company screens: postal codes (CEP) from the ERP's
// own table `cep` or from the postal-code web service, and a client record filled from a
// company-registry answer. Districts (`bairro`) and cities (`cidade`) that an address names
// are created when the ERP does not know them yet, each taking the key the database gave
// it on the ERP connection of TCad (dados.h). Main thread only.
//
// The web service answers JSON over HTTPS only: its address is the setting [cep] url (default
// "https://viacep.com.br/ws/"), asked for url + the eight digits + "/json/"; an address that
// is not https is refused, never tried over http. Its CA is the one of every exchange of the
// system (OpcoesHttp(), rede.h).
#pragma once

#include <string>
#include <vector>

namespace db {
class TDataSet;
}
namespace rtl {
class TStringList;
}

namespace common {

// One address of the postal-code service's answer.
struct TEnderecoCEP {
  std::string CEP;              // as the service writes it ("01001-000")
  std::string Tipo_Logradouro;  // the street type when the service sends it apart; "" otherwise
  std::string Logradouro;
  std::string Complemento;
  std::string Bairro;
  std::string Municipio;
  std::string UF;
  std::string IBGE_Municipio;
};

// The postal-code service: the addresses of a CEP (its digits; anything else ignored), none
// when the service knows none or the CEP has not eight digits. Failure: net::ENetError when
// nothing came back; rtl::Exception for an answer outside 2xx (its status line), a body that
// is not a JSON object, or a service address that is not https.
std::vector<TEnderecoCEP> BuscaEnderecosCEP(const std::string& cep);

// The first 5 characters, "-" and the next 3: "80010000" gives "80010-000"; a shorter text
// gives what there is around the hyphen ("8001" gives "8001-").
std::string FormataCEP(const std::string& cep);

// The record (in edit or insert mode, or put in edit mode here) gets the `cep` row of the
// CEP's digits: cidade, bairro, complemento, endereco (the row's nome) and cep (FormataCEP of
// the row's value), or with `entrega` the same fields with the suffix "_e". A CEP missing
// from the table writes code 0 and empty texts. db::EDatabaseError on a database failure, or
// "Field '<name>' not found" when the record lacks one of the fields.
void BuscaCEP(db::TDataSet& registro, const std::string& cep, bool entrega);

// Asks the postal-code service and writes the first address into the record: endereco (street
// type and street), complemento (when the service gives one), bairro and cidade (codes of the
// upper-case district name and of the upper-case city name with its state, created with the
// current company when missing; a new city takes the service's IBGE code as sigla). The
// record's CEP field is not written. No address: "Nenhum Endereço encontrado" and nothing is
// written. Any failure is shown as "Falha ao consultar o CEP " + cep + "\r" + "Mensagem: " +
// the cause + "\r\r" + "Tente novamente mais tarde." and the record stays as far as it was
// filled; nothing is raised but rtl::EAbort.
void ConsultaEnderecoCEP(db::TDataSet& registro, const std::string& cep);
// The same into the delivery fields (endereco_e, complemento_e, bairro_e, cidade_e).
void ConsultaEnderecoEntregaCEP(db::TDataSet& registro, const std::string& cep);

// Fills a client record from a company-registry answer (name=value lines "cnpj", "razao",
// "nomeFantasia", "ie", "municipio", "uf", "logradouro", "numero", "complemento", "cep",
// "fone", "email", "bairro"): cnpj, razao, fantasia (only when given), ins_estadual, endereco,
// numero, complemento, cep, fone1, email; cidade the code of the city of that name and state
// and bairro of the district of that name, each created when missing (the city with an empty
// sigla, the district with the current company). Returns true. Database failures raise
// db::EDatabaseError / EErroSQL.
bool PreencheClienteCNPJ(const rtl::TStringList& dados, db::TDataSet& registro);

}  // namespace common
