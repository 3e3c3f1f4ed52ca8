#include "fiscal/nfse_legacy/layouts/nfse_w_sigiss.h"

#include "fiscal/core/gerador.h"
#include "fiscal/nfse_legacy/model/nfse.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/strings.h"

namespace nfse_legacy {

namespace {

using dfe::tcDe2;
using dfe::tcDe4;
using dfe::tcStr;

// Compared as text, exactly: the municipality whose request carries the credentials inside
// "DescricaoRps" and takes CR LF breaks.
constexpr const char* kMunicipioVarianteSigIss = "3127701";

}  // namespace

std::string TNFSeW_SigISS::ObterNomeArquivo() { return rtl::OnlyNumber(NFSe->InfID.ID) + ".xml"; }

std::string TNFSeW_SigISS::TipoTomador(const TNFSe& n) {
  const TIdentificacaoTomador& t = n.Tomador.IdentificacaoTomador;
  if (!t.Tipo.empty()) return t.Tipo;
  if (t.CpfCnpj.empty()) return "1";
  if (t.CpfCnpj.size() == 11) return "2";
  if (t.CpfCnpj.size() == 14)
    return rtl::OnlyNumber(n.Prestador.Endereco.CodigoMunicipio) ==
                   rtl::OnlyNumber(n.Tomador.Endereco.CodigoMunicipio)
               ? "3"
               : "4";
  return "";
}

bool TNFSeW_SigISS::GerarXml() {
  IniciarGeracao();
  dfe::TGerador& g = Gerador();
  g.SetPrefixo(Prefixo4);
  TNFSe& n = *NFSe;
  const bool variante = n.Prestador.Endereco.CodigoMunicipio == kMunicipioVarianteSigIss;
  g.Opcoes().QuebraLinha = variante ? "\r\n" : QuebradeLinha;
  g.Opcoes().DecimalChar = ',';
  MontarAtributo(false);
  g.wGrupo("GerarNota");
  const std::string id = "000000000000000" + rtl::OnlyNumber(n.IdentificacaoRps.Numero) +
                         n.IdentificacaoRps.Serie;
  n.InfID.ID = id.substr(id.size() - 15);
  if (!variante) GerarDadosPrestador(true);
  GerarDescricaoRps(variante);
  g.wGrupo("/GerarNota");
  return ConcluirGeracao();
}

void TNFSeW_SigISS::GerarDadosPrestador(bool comGrupo) {
  dfe::TGerador& g = Gerador();
  const TIdentificacaoPrestador& p = NFSe->Prestador;
  if (comGrupo) g.wGrupo("DadosPrestador");
  g.wCampo(tcStr, "#01", "ccm", 1, 15, 0, std::to_string(p.Usuario));
  g.wCampo(tcStr, "#02", "cnpj", 11, 14, 1, rtl::OnlyNumber(p.Cnpj));
  CampoSigiloso("#03", "senha", 1, 10, 1, p.Senha, "");
  g.wCampo(tcStr, "#04", "crc", 1, 10, 0, p.crc);
  g.wCampo(tcStr, "#05", "crc_estado", 1, 2, 0, p.crc_estado);
  g.wCampo(tcDe2, "#06", "aliquota_simples", 1, 15, 0, NFSe->Servico.Valores.AliquotaSN);
  if (comGrupo) g.wGrupo("/DadosPrestador");
}

void TNFSeW_SigISS::GerarDescricaoRps(bool municipioVariante) {
  dfe::TGerador& g = Gerador();
  const TNFSe& n = *NFSe;
  const TValores& v = n.Servico.Valores;
  const TDadosTomador& t = n.Tomador;
  g.wGrupo("DescricaoRps");
  if (municipioVariante) GerarDadosPrestador(false);
  if (n.id_sis_legado != 0)
    g.wCampo(tcStr, "#1", "id_sis_legado", 1, 15, 0, std::to_string(n.id_sis_legado));
  g.wCampo(tcStr, "#2", "servico", 1, 15, 1, rtl::OnlyNumber(n.Servico.CodigoTributacaoMunicipio));
  g.wCampo(tcStr, "#2", "situacao", 1, 2, 1, n.Situacao);
  g.wCampo(tcDe4, "#3", "valor", 1, 15, 1, v.ValorServicos);
  g.wCampo(tcDe4, "#4", "base", 1, 15, 1, v.BaseCalculo);
  g.wCampo(tcStr, "#5", "descricaoNF", 1, 150, 0, n.Servico.Discriminacao);
  g.wCampo(tcStr, "#6", "tomador_tipo", 1, 1, 1, TipoTomador(n));
  g.wCampo(tcStr, "#7", "tomador_cnpj", 1, 15, 1, rtl::OnlyNumber(t.IdentificacaoTomador.CpfCnpj));
  g.wCampo(tcStr, "#8", "tomador_email", 1, 100, 0, t.Contato.Email);
  g.wCampo(tcStr, "#9", "tomador_ie", 1, 15, 0, t.IdentificacaoTomador.InscricaoEstadual);
  g.wCampo(tcStr, "#10", "tomador_im", 1, 15, 0, t.IdentificacaoTomador.InscricaoMunicipal);
  g.wCampo(tcStr, "#11", "tomador_razao", 1, 100, 1, t.RazaoSocial);
  g.wCampo(tcStr, "#12", "tomador_endereco", 1, 100, 1, t.Endereco.Endereco);
  g.wCampo(tcStr, "#13", "tomador_numero", 1, 10, 0, t.Endereco.Numero);
  g.wCampo(tcStr, "#13", "tomador_complemento", 1, 50, 0, t.Endereco.Complemento);
  g.wCampo(tcStr, "#14", "tomador_bairro", 1, 100, 1, t.Endereco.Bairro);
  g.wCampo(tcStr, "#15", "tomador_CEP", 1, 8, 1, rtl::OnlyNumber(t.Endereco.CEP));
  g.wCampo(tcStr, "#16", "tomador_cod_cidade", 1, 7, 1, rtl::OnlyNumber(t.Endereco.CodigoMunicipio));
  g.wCampo(tcStr, "#17", "tomador_fone", 1, 15, 0, t.Contato.Telefone);
  g.wCampo(tcStr, "#18", "rps_num", 1, 15, 0, rtl::OnlyNumber(n.IdentificacaoRps.Numero));
  g.wCampo(tcStr, "#19", "rps_serie", 1, 3, 0, n.IdentificacaoRps.Serie);
  g.wCampo(tcStr, "#20", "rps_dia", 1, 2, 0, rtl::FormatDateTime("dd", n.DataEmissaoRps));
  g.wCampo(tcStr, "#21", "rps_mes", 1, 2, 0, rtl::FormatDateTime("mm", n.DataEmissaoRps));
  g.wCampo(tcStr, "#22", "rps_ano", 1, 4, 0, rtl::FormatDateTime("yyyy", n.DataEmissaoRps));
  g.wCampo(tcDe4, "#23", "valor_inss", 1, 15, 0, v.ValorInss);
  g.wCampo(tcDe4, "#24", "valor_ir", 1, 15, 0, v.ValorIr);
  g.wCampo(tcDe4, "#25", "valor_pis", 1, 15, 0, v.ValorPis);
  g.wCampo(tcDe4, "#26", "valor_cofins", 1, 15, 0, v.ValorCofins);
  g.wCampo(tcDe4, "#27", "valor_csll", 1, 15, 0, v.ValorCsll);
  g.wGrupo("/DescricaoRps");
}

}  // namespace nfse_legacy
