// ISSGoiania's ABRASF 2.00 provider: only the single note (GerarNfse) and the query by RPS,
// each message escaped inside ws:ArquivoXML with no header. The emission message is signed
// whole and its signature moved to the end of Rps; the RPS carries its Id ("rps" + number +
// series) and dates with time; the answers are read by the provider, a returned CompNfse
// without RPS identification matched by its NFS-e number or appended as a new note. Messages
// and answers are in the namespace of the host base (the services INI's ProNameSpace /
// HomNameSpace, e.g. "https://nfse.goiania.go.gov.br") + "/xsd/nfse_gyn_v02.xsd", the SOAP
// service in host base + "/ws/"; without that setting the client refuses, naming the key.
// Addresses read from answers take the city's name (and the state, when absent) from the file
// "CidadesISSGoiania.txt" beside the program: lines "<IBGE code without its first digit>;
// <name>;<UF>", read anew at every reading; no file, no name.
#pragma once

#include <memory>
#include <string>

#include "fiscal/nfse/abrasf/abrasf_v2_gravar_xml.h"
#include "fiscal/nfse/abrasf/abrasf_v2_ler_xml.h"
#include "fiscal/nfse/provider/nfsex_provider_abrasf_v2.h"
#include "fiscal/nfse/providers/membros_abrasf.h"

namespace nfse {

class TNFSeW_ISSGoiania200 : public TNFSeW_ABRASFv2 {
public:
  using TNFSeW_ABRASFv2::TNFSeW_ABRASFv2;
  void DefinirOpcoes() override;
  void DefinirIDRps() override;
};

class TNFSeR_ISSGoiania200 : public TNFSeR_ABRASFv2 {
public:
  using TNFSeR_ABRASFv2::TNFSeR_ABRASFv2;
  // No fallback to Logradouro; the city from the file.
  void LerEnderecoPrestador(const dfe::TRUViXmlNode* no, const std::string& nome) override;
  // Endereco without CodigoPais, then EnderecoExterior: its complete address and country, a
  // country other than Brazil making the state "EX".
  void LerEnderecoTomador(const dfe::TRUViXmlNode* no) override;
};

class TRUViNFSeProviderISSGoiania200 : public TRUViNFSeProviderABRASFv2 {
public:
  using TRUViNFSeProviderABRASFv2::TRUViNFSeProviderABRASFv2;
  QV_NFSE_MEMBRO_PASSOS
  // The emission's signature moved after InfDeclaracaoPrestacaoServico, inside Rps; then the
  // base validation (off for this provider).
  void ValidarMensagem(TNFSeWebserviceResponse& r, TMetodo metodo) override;
  void TratarRetornoEmitir(TNFSeEmiteResponse& r) override;
  void TratarRetornoConsultaNFSeporRps(TNFSeConsultaNFSeporRpsResponse& r) override;
  // "L000" exactly is an alert whatever its texts.
  bool MensagemEhAlerta(const std::string& codigo, const std::string& mensagem,
                        const std::string& correcao) override;
  bool MensagemEhErro(const std::string& codigo, const std::string& mensagem,
                      const std::string& correcao) override;
};

}  // namespace nfse
