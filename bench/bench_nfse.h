// The RPS the NFS-e benchmarks send: one service of item 14.01 for 1000.00 at 5 % by the
// test issuer to a company taker, numbered as given. Header-only.
#pragma once

#include <string>

#include "fiscal/nfse/model/nfsex_class.h"
#include "platform/rtl/datetime.h"

namespace bench {

inline nfse::TNFSe NotaRps(int numero) {
  nfse::TNFSe n;
  n.IdentificacaoRps.Numero = std::to_string(numero);
  n.IdentificacaoRps.Serie = "A";
  n.IdentificacaoRps.Tipo = nfse::trRPS;
  n.DataEmissao = rtl::EncodeDateTime(2024, 3, 14, 10, 30, 0, 0);
  n.DataEmissaoRps = n.DataEmissao;
  n.Competencia = rtl::EncodeDate(2024, 3, 1);
  n.OptanteSimplesNacional = nfse::snNao;
  n.IncentivadorCultural = nfse::snNao;
  n.Servico.ItemListaServico = "14.01";
  n.Servico.CodigoTributacaoMunicipio = "140100188";
  n.Servico.Discriminacao = "Manutenção preventiva de compressor";
  n.Servico.CodigoMunicipio = "3106200";
  n.Servico.MunicipioIncidencia = 3106200;
  n.Servico.ExigibilidadeISS = nfse::exiExigivel;
  n.Servico.Valores.ValorServicos = 1000;
  n.Servico.Valores.BaseCalculo = 1000;
  n.Servico.Valores.Aliquota = 5;
  n.Servico.Valores.ValorIss = 50;
  n.Servico.Valores.IssRetido = nfse::stNormal;
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "1234567";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "34028316000103";
  n.Tomador.RazaoSocial = "Cliente Exemplo Ltda";
  n.Tomador.Endereco.Endereco = "Avenida Paulista";
  n.Tomador.Endereco.Numero = "1000";
  n.Tomador.Endereco.Bairro = "Bela Vista";
  n.Tomador.Endereco.CodigoMunicipio = "3550308";
  n.Tomador.Endereco.UF = "SP";
  n.Tomador.Endereco.CEP = "01310100";
  return n;
}

}  // namespace bench
