// The parties of the version 2 RPS: the provider (with the credentials some systems want
// inside the RPS), the taker and the intermediary.
#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/layouts/nfse_layouts_internal.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_abrasf_internal.h"
#include "fiscal/nfse_legacy/layouts/nfse_w_abrasf_v2.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using detail::TProvedores;
using dfe::tcInt;
using dfe::tcStr;

std::string DigitosWAbrasfV2Partes(const std::string& s) { return rtl::OnlyNumber(s); }

constexpr TProvedores kTomadorVazioComoServico{proSmarAPDABRASF, proVersaTecnologia, proIPM,
                                               proAdm, proSmarAPDv23};
constexpr TProvedores kGrupoTomadorServico{
    proNotaInteligente, proSmarAPDABRASF, proActconv204, proIPM,          proISSJoinville,
    proELv2,            proGiss,          proTcheInfov2, proiiBrasilv2,   proSiapSistemas,
    proAdm,             proAbacov2};
constexpr TProvedores kIdentificacaoSemUF{proGoiania, proMegaSoft};
constexpr TProvedores kEnderecoExterior{proSmarAPDABRASF, proISSJoinville};
constexpr TProvedores kCepSempre{proActconv204, proELv2};
constexpr TProvedores kSemPaisNoEndereco{
    proDigifred, proPronimv2, proSmarAPDABRASF, proActconv204,          proSigep,
    proISSJoinville, proELv2, proGiss,          proTcheInfov2,          proElotech,
    proiiBrasilv2, proMegaSoft, proModernizacaoPublica, proSiapSistemas, proSmarAPDv23,
    proAbacov2};
// Of those, the ones that still write the country for a foreign municipality (9999999).
constexpr TProvedores kPaisNoExterior{proPronimv2, proElotech, proModernizacaoPublica};
constexpr TProvedores kRazaoIntermediarioSempre{proVirtual, proVersaTecnologia, proAdm};

}  // namespace

void TNFSeW_ABRASFv2::GerarPrestador() {
  dfe::TGerador& g = Gerador();
  const TIdentificacaoPrestador& p = NFSe->Prestador;
  g.wGrupo("Prestador");
  abrasf::GerarCpfCnpj(g, "#34", p.Cnpj);
  if (Provedor == ProTecnos)
    g.wCampo(tcStr, "#35", "RazaoSocial", 1, 15, 1, NFSe->PrestadorServico.RazaoSocial,
             "Razão Social ou Nome");
  g.wCampo(tcStr, "#35", "InscricaoMunicipal", 1, 15, 0, p.InscricaoMunicipal,
           "Inscrição Municipal");
  if (Provedor == proAsten) CampoSigiloso("#35", "Token", 1, 50, 0, p.Token, "");
  if (Provedor == proISSDigital) {
    CampoSigiloso("#36", "Senha", 1, 255, 1, p.Senha, "Senha");
    CampoSigiloso("#37", "FraseSecreta", 1, 255, 1, p.FraseSecreta, "Frase Secreta");
  }
  if (Provedor == proAdm) {
    CampoSigiloso("#36", "Key", 1, 255, 1, p.Key, "Key");
    CampoSigiloso("#37", "Auth", 1, 255, 1, p.Auth, "Auth");
    CampoSigiloso("#37", "RequestId", 1, 255, 1, p.RequestId, "RequestId");
  }
  g.wGrupo("/Prestador");
}

void TNFSeW_ABRASFv2::GerarTomador() {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TDadosTomador& t = n.Tomador;
  const TIdentificacaoTomador& id = t.IdentificacaoTomador;
  const TEndereco& e = t.Endereco;
  const TContato& c = t.Contato;

  if (id.CpfCnpj.empty() && t.RazaoSocial.empty() && e.Endereco.empty() && c.Telefone.empty() &&
      c.Email.empty()) {
    if (Provedor != proGiss)
      g.wCampo(tcStr, "#", Em(kTomadorVazioComoServico) ? "TomadorServico" : "Tomador", 0, 1, 1,
               "");
    return;
  }

  const std::string& municipio = n.Servico.CodigoMunicipio;
  bool servico = Em(kGrupoTomadorServico);
  if ((Provedor == proActconv2 || Provedor == proActconv201) && VersaoDados == "2.01")
    servico = true;
  if (Provedor == profintelISS && municipio != "3136702") servico = true;
  if (Provedor == proVersaTecnologia && municipio != "3115300") servico = true;
  const std::string grupo = servico ? "TomadorServico" : "Tomador";
  g.wGrupo(grupo);

  const bool exterior = e.UF == "EX";
  const bool comUF = (!e.UF.empty() && !exterior) || (e.UF.empty() && Em(kIdentificacaoSemUF));
  if (comUF &&
      (!id.CpfCnpj.empty() || !id.InscricaoMunicipal.empty() || !id.InscricaoEstadual.empty())) {
    g.wGrupo("IdentificacaoTomador");
    if (!id.CpfCnpj.empty()) abrasf::GerarCpfCnpj(g, "#36", id.CpfCnpj);
    g.wCampo(tcStr, "#37", "InscricaoMunicipal", 1, 15, 0, id.InscricaoMunicipal,
             "Inscrição Municipal");
    if (Provedor == proCoplan)
      g.wCampo(tcStr, "#38", "InscricaoEstadual", 1, 30, 0, id.InscricaoEstadual,
               "Inscrição Estadual");
    g.wGrupo("/IdentificacaoTomador");
  }
  const bool enderecoExterior = exterior && Em(kEnderecoExterior);
  if (enderecoExterior) g.wCampo(tcStr, "#38", "NifTomador", 1, 40, 0, t.NifTomador);
  g.wCampo(tcStr, "#38", "RazaoSocial", 1, 115, 0, t.RazaoSocial, "Razão Social ou Nome");

  if (!e.Endereco.empty()) {
    if (enderecoExterior) {
      GerarEnderecoExterior();
    } else {
      const bool sigep = Provedor == proSigep;
      const bool megasoft = Provedor == proMegaSoft;
      g.wGrupo("Endereco");
      if (sigep) {
        g.wCampo(tcStr, "#39", "TipoLogradouro", 1, 50, 0, e.TipoLogradouro, "Logradouro");
        g.wCampo(tcStr, "#39", "Logradouro", 1, 125, 0, e.Endereco, "Logradouro");
      } else {
        g.wCampo(tcStr, "#39", "Endereco", 1, 125, 0, e.Endereco, "Logradouro");
      }
      g.wCampo(tcStr, "#40", "Numero", 1, 10, 0, e.Numero, "Número");
      g.wCampo(tcStr, "#41", "Complemento", 1, 60, Provedor == ProTecnos ? 1 : 0, e.Complemento,
               "Complemento (Endereço)");
      g.wCampo(tcStr, "#42", "Bairro", 1, 60, 0, e.Bairro, "Bairro");
      if (megasoft) g.wCampo(tcStr, "#45", "Cep", 8, 8, 0, DigitosWAbrasfV2Partes(e.CEP), "CEP");
      g.wCampo(tcStr, "#43", "CodigoMunicipio", 7, 7, 0, DigitosWAbrasfV2Partes(e.CodigoMunicipio),
               "Código do Município");
      if (!megasoft) g.wCampo(tcStr, "#44", "Uf", 2, 2, 0, e.UF, "Sigla da UF");
      if (!Em(kSemPaisNoEndereco) ||
          (Em(kPaisNoExterior) && DigitosWAbrasfV2Partes(e.CodigoMunicipio) == "9999999"))
        g.wCampo(tcInt, "#34", "CodigoPais", 4, 4, 0, e.CodigoPais, "Código do País");
      if (Em(kCepSempre))
        g.wCampo(tcStr, "#45", "Cep", 8, 8, 1, DigitosWAbrasfV2Partes(e.CEP), "CEP");
      else if (!megasoft)
        g.wCampo(tcStr, "#45", "Cep", 8, 8, 0, DigitosWAbrasfV2Partes(e.CEP), "CEP");
      g.wGrupo("/Endereco");
    }
  }

  if (Provedor == ProTecnos) {
    g.wGrupo("Contato");
    g.wCampo(tcStr, "#46", "Telefone", 1, 11, 1, DigitosWAbrasfV2Partes(c.Telefone), "Telefone");
    g.wCampo(tcStr, "#47", "Email", 1, 80, 1, c.Email, "Endereço de Email");
    g.wGrupo("/Contato");
  } else if (Provedor != proMegaSoft && (!c.Telefone.empty() || !c.Email.empty())) {
    g.wGrupo("Contato");
    g.wCampo(tcStr, "#46", "Telefone", 1, 11, 0, DigitosWAbrasfV2Partes(c.Telefone), "Telefone");
    if (Provedor == proSigep) {
      g.wCampo(tcStr, "#048", "Ddd", 1, 3, 0, c.DDD, "DDD");
      g.wCampo(tcStr, "#049", "TipoTelefone", 1, 2, 0, c.TipoTelefone, "Tipo Telefone");
    }
    g.wCampo(tcStr, "#47", "Email", 1, 80, 0, c.Email, "Endereço de Email");
    g.wGrupo("/Contato");
  }

  if (Provedor == proiiBrasilv2) {
    g.wCampo(tcStr, "#", "AtualizaTomador", 1, 1, 1, SimNaoToStr(t.AtualizaTomador), "****");
    g.wCampo(tcStr, "#", "TomadorExterior", 1, 1, 1, SimNaoToStr(t.TomadorExterior), "****");
  }
  g.wGrupo("/" + grupo);
}

void TNFSeW_ABRASFv2::GerarEnderecoExterior() {
  dfe::TGerador& g = Gerador();
  const TEndereco& e = NFSe->Tomador.Endereco;
  g.wGrupo("EnderecoExterior");
  g.wCampo(tcInt, "#34", "CodigoPais", 4, 4, 0, e.CodigoPais, "Código do País");
  g.wCampo(tcStr, "#39", "EnderecoCompletoExterior", 1, 255, 0, e.Endereco, "Logradouro");
  g.wGrupo("/EnderecoExterior");
}

void TNFSeW_ABRASFv2::GerarIntermediarioServico() {
  const TIdentificacaoIntermediarioServico& i = NFSe->IntermediarioServico;
  if (i.RazaoSocial.empty() && i.CpfCnpj.empty()) return;
  dfe::TGerador& g = Gerador();
  const bool virtual_ = Provedor == proVirtual;
  const std::string d = DigitosWAbrasfV2Partes(i.CpfCnpj);

  g.wGrupo("Intermediario");
  g.wGrupo("IdentificacaoIntermediario");
  g.wGrupo("CpfCnpj");
  if (d.size() > 11) {
    if (virtual_) g.wCampo(tcStr, "#49", "Cpf", 11, 11, 1, "");
    g.wCampo(tcStr, "#49", "Cnpj", 14, 14, 1, d, "CNPJ(MF)");
  } else {
    g.wCampo(tcStr, "#49", "Cpf", 11, 11, 1, d, "CPF");
    if (virtual_) g.wCampo(tcStr, "#49", "Cnpj", 14, 14, 1, "");
  }
  g.wGrupo("/CpfCnpj");
  g.wCampo(tcStr, "#50", "InscricaoMunicipal", 1, 15, virtual_ ? 1 : 0, i.InscricaoMunicipal,
           "Inscrição Municipal");
  g.wGrupo("/IdentificacaoIntermediario");
  g.wCampo(tcStr, "#48", "RazaoSocial", 1, 115, Em(kRazaoIntermediarioSempre) ? 1 : 0,
           i.RazaoSocial, "Razão Social ou Nome");
  g.wGrupo("/Intermediario");
}

}  // namespace nfse_legacy
