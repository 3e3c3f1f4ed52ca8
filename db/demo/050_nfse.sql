-- Service notes from receivables (EMITE_NOTA_AUTOMATICO "S"), on two roads:
--   company 1 (São Paulo) issues on the national NFS-e layout (NFSEX "S"): its receivable 801
--   becomes a DPS that the national environment authorises at once, and the note goes by
--   e-mail (XML and DANFSe) to the client through the company's mail account, which
--   scripts/demo points at the local SMTP sink;
--   company 2, its branch in Goiânia, issues through the older NFS-e component on the
--   municipality's national-model 2.02 (ABRASF) layout, asynchronously (metodo_envio 1): its
--   receivable 802 becomes an RPS sent in a lote, and the asynchronous duty asks for that
--   lote's NFS-e later in the same cycle. scripts/demo points arquivo_ini at the
--   municipality's files and gives company 2 the test certificate too.
INSERT INTO naturezanota (codigo, descricao, servico, padrao) VALUES (2, 'PRESTACAO DE SERVICOS', 1, 1);
INSERT INTO grupofiscal (codigo, ncm) VALUES (2, '');
INSERT INTO produto (codigo, nome, descricao, servico, grupofiscal, class_fiscal) VALUES
  (2, 'SUPORTE TECNICO', 'SUPORTE TECNICO EM INFORMATICA', 'S', 2, '01.07.01'),
  (3, 'PINTURA', 'PINTURA DE FACHADA', 'S', 2, '07.02');
INSERT INTO config_tributo_nota (empresa, grupofiscal, uf, cfop_cliente, cfop, icms) VALUES
  (1, 2, 'TT', 2, 5933, 2), (2, 2, 'TT', 2, 5933, 5);
INSERT INTO tabela_aliquota_iss (empresa, data, aliquota) VALUES
  (1, CURRENT_DATE, 2), (2, CURRENT_DATE, 5);

UPDATE parametros SET insc_municipal = '1234567', loteservico = 0, numnota2 = 1,
  cnae = '6201501', regimetributacaoservico = 0, produto_servico = 2
WHERE empresa = 1;
UPDATE parametros_nota SET ambiente_nfse = 'TESTE', metodo_envio = 0, layout = 'ABRASF',
  assunto = 'NFS-e Loja Demonstração', mensagem = 'Segue a nota fiscal de serviço.'
WHERE empresa = 1;
INSERT INTO parametrizacao (campo, valor, empresa) VALUES ('NFSEX', 'S', 1);

INSERT INTO parametros (empresa, cnpj, insc_estadual, insc_municipal, razao, fantasia, cep,
  endereco, numero, bairro, cidade, uf, cidcod, tipoempresa, regimetributacaoservico,
  loteservico, numnota2, cnae, codigotributacaomunicipio, produto_servico)
VALUES (2, '12345678000195', '110042490114', '1234', 'DEMONSTRACAO SERVICOS LTDA',
  'Serviços Demonstração', '74000-000', 'AVENIDA GOIAS', '200', 'CENTRO', 'GOIANIA', 'GO',
  '5208707', 0, 1, 0, 12, '4120400', '070201', 3);
INSERT INTO parametros_nota (empresa, certificado, senha_certificado, vencimento_cerficado,
  hora_sefaz, metodo_envio, userweb, senhaweb)
VALUES (2, 'certificado de demonstração', '', DATE_ADD(CURRENT_DATE, INTERVAL 1 YEAR),
  SUBTIME(CURRENT_TIME, '02:00:00'), 1, 'usuario', 's3gr3d0');
INSERT INTO parametrizacao (campo, valor, empresa) VALUES
  ('EMITE_NOTA_AUTOMATICO', 'S', 2), ('NFSEX', 'N', 2);

INSERT INTO cliente (codigo, razao, tipo, cnpj, cidade, bairro, endereco, numero, cep, fone1,
  email, geranota) VALUES
  (30, 'TOMADORA DEMONSTRACAO LTDA', 0, '45.997.418/0001-53', 4, 1, 'RUA A', '10',
   '20000-000', '2133334444', 'financeiro@tomadora.example', 1),
  (50, 'TOMADOR GOIANIA LTDA', 0, '11222333000181', 3, 1, 'RUA DAS FLORES', '100',
   '74000-000', '6233334444', '', 1);
INSERT INTO ct_receber (codigo, empresa, cliente, movimento, tipo, valor, valor_recebido,
  vencimento, status, data_recebimento, cod_notaservico) VALUES
  (801, 1, 30, 0, 'AVULSO', 150, 150, CURRENT_DATE, 'F', CURRENT_DATE, 0),
  (802, 2, 50, 0, 'AVULSO', 1000, 1000, CURRENT_DATE, 'F', CURRENT_DATE, 0);
